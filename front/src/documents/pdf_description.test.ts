// The PDF description of real documents built by the core.
import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore, module_by_id, type RecordValues } from '../core';
import { type A4Document, document_frame, module_document, type Orientation } from './model';
import { footer_text, pdf_description } from './pdf_description';
import { cell_margin, table_font_size, table_layout, table_padding } from './pdf_table';
import type { PdfTableNode } from './pdf_types';

const TODAY = '20/11/2026';
beforeAll(() => loadCore());

function records(moduleId: string, n: number): RecordValues[] {
  const base = module_by_id(moduleId).exemples;
  return Array.from({ length: n }, (_, i) => ({ ...base[i % base.length], id: `r${i}` }));
}

function build(moduleId: string, type: 'fiche' | 'liste', orientation: Orientation, n: number): A4Document {
  const request = { titre: 'État', enregistrements: records(moduleId, n), type, orientation };
  return module_document(moduleId, { nomOrganisme: 'Quartier <Mfilou>' }, 'FCFA', null, request, TODAY);
}

function describe_doc(doc: A4Document) {
  return pdf_description(doc, document_frame(doc, TODAY));
}

const json = (value: unknown) => JSON.stringify(value);

describe('table measures', () => {
  it.each([
    ['landscape', 9, 8],
    ['landscape', 8, 8],
    ['landscape', 7, 8.5],
    ['portrait', 6, 8.2],
    ['portrait', 5, 9],
  ] as const)('%s with %i columns uses %f-point text', (o, columns, size) => {
    expect(table_font_size(o, columns)).toBe(size);
  });

  it.each([
    ['landscape', 'normal', [5, 4.8]],
    ['portrait', 'normal', [4.5, 4.8]],
    ['portrait', 'compact', [3.5, 3]],
    ['landscape', 'confort', [7.5, 7.2]],
  ] as const)('%s %s pads cells %j', (o, density, padding) => {
    expect(table_padding(o, density)).toEqual(padding);
  });

  it.each([
    [{ v: 'top', pad: 'confort' }, [0, 8]],
    [{ v: 'bottom', pad: 'compact' }, [3, 0]],
    [{ v: 'middle', pad: 'confort' }, [4, 4]],
    [{ v: 'middle', pad: 'normal' }, [0, 0]],
    [undefined, [0, 0]],
  ] as const)('cell %j gets margins %j', (setting, margins) => {
    expect(cell_margin(setting)).toEqual(margins);
  });

  it('draws strong outer lines and the line under the header', () => {
    const node: PdfTableNode = { table: { body: [['a', 'b'], ['c', 'd'], ['e', 'f']] } };
    const layout = table_layout([5, 4.8]);
    expect([0, 1, 2, 3].map((i) => layout.hLineWidth(i, node))).toEqual([0.9, 0.9, 0.65, 0.9]);
    expect([0, 1, 2, 3].map((i) => layout.hLineColor(i, node))).toEqual(['#64748B', '#94A3B8', '#94A3B8', '#64748B']);
    expect([0, 1, 2].map((i) => layout.vLineWidth(i, node))).toEqual([0.9, 0.65, 0.9]);
  });
});

describe('whole documents', () => {
  it('lays out a module 2 landscape list with its totals and footer', () => {
    const doc = build('module2', 'liste', 'landscape', 3);
    const d = describe_doc(doc);
    expect(d.pageOrientation).toBe('landscape');
    expect(d.pageMargins).toEqual([28, 28, 28, 42]);
    expect(d.defaultStyle).toEqual({ font: 'Roboto', fontSize: 8.5, color: '#111318' });
    expect(d.footer(1, 1).columns[1]).toMatchObject({ text: 'A4 Paysage · Page 1 sur 1', alignment: 'right' });
    const table = d.content.find((n) => typeof n === 'object' && 'table' in n) as { table: { body: unknown[][]; headerRows: number }; fontSize: number };
    expect(table.table.headerRows).toBe(1);
    expect(table.fontSize).toBe(8);
    expect(table.table.body).toHaveLength(1 + 3 + (doc.ligneTotaux ? 1 : 0));
    expect(json(d.content[0])).toContain('"w":582');
  });

  it('frames the amount in words on a module 5 card and keeps data as text', () => {
    const doc = build('module5', 'fiche', 'portrait', 1);
    const text = json(describe_doc(doc).content);
    expect(text).toContain('Arrêté le présent document à la somme de : ');
    expect(text).toContain('Quartier <Mfilou>');
    expect(text).toContain('"fillColor":"#EEF2FF"');
    expect(text).toContain('Signature et cachet');
    expect(text).not.toMatch(/\.\."/);
  });

  it.each([
    ['portrait', 3, 'A4 Portrait · Page 2 sur 3'],
    ['landscape', 1, 'A4 Paysage · Page 1 sur 1'],
  ] as const)('footer of %s', (o, count, text) => {
    expect(footer_text(o, count === 1 ? 1 : 2, count)).toBe(text);
  });
});
