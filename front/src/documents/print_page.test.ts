// The print page keeps every data text as text.
import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore, module_by_id } from '../core';
import { document_frame, module_document, type Orientation } from './model';
import { escape_html, print_page_html } from './print_page';

const TODAY = '20/11/2026';
beforeAll(() => loadCore());

describe('print page', () => {
  it('escapes &, <, > and "', () => {
    expect(escape_html('<b a="1">&</b>')).toBe('&lt;b a=&quot;1&quot;&gt;&amp;&lt;/b&gt;');
  });

  it.each([
    ['portrait', '12mm', 'A4 Portrait · Page 1 sur 1'],
    ['landscape', '10mm', 'A4 Paysage · Page 1 sur 1'],
  ] as const)('%s page: margin %s, footer %s, no raw data markup', (orientation: Orientation, margin, footer) => {
    const record = { ...module_by_id('module2').exemples[0], id: 'x', lieu: '<img src=x onerror=alert(1)>' };
    const structure = { nomOrganisme: 'Quartier "<script>alert(1)</script>"' };
    const request = { titre: 'État', enregistrements: [record], type: 'liste' as const, orientation };
    const doc = module_document('module2', structure, 'FCFA', null, request, TODAY);
    const html = print_page_html(doc, document_frame(doc, TODAY));
    expect(html).toContain(`size: A4 ${orientation}; margin: ${margin}`);
    expect(html).toContain(footer);
    expect(html).toContain('<html lang="fr">');
    expect(html).not.toContain('<script>');
    expect(html).not.toContain('<img src=x');
    expect(html).toContain('&lt;script&gt;');
  });

  it('places cells vertically as the preview does: middle unless a setting says otherwise', () => {
    const record = { ...module_by_id('module2').exemples[0], id: 'x' };
    const request = { titre: 'État', enregistrements: [record], type: 'liste' as const, orientation: 'portrait' as const };
    const doc = module_document('module2', {}, 'FCFA', null, request, TODAY);
    const placed = { ...doc, alignementsCellules: [[{ h: 'right' as const, v: 'bottom' as const }]] };
    const html = print_page_html(placed, document_frame(placed, TODAY));
    expect(html).toContain('<td style="text-align:right;vertical-align:bottom;');
    expect(html).toMatch(/<th style="text-align:\w+;vertical-align:middle;/);
  });
});
