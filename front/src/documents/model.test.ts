// The document builders through the real WebAssembly core.
import { beforeAll, describe, expect, it } from 'vitest';
import { amount_in_words, callCore, loadCore, module_by_id, type RecordValues } from '../core';
import {
  alignment_settings_count,
  apply_alignment_choice,
  blank_form_document,
  document_frame,
  HEADER_ROW_ID,
  module_document,
  pdf_file_name,
  preview_pages,
  read_alignment_preferences,
  resolve_table_layout,
  team_status_document,
  type DocumentType,
  type Orientation,
} from './model';

const TODAY = '20/11/2026';

beforeAll(() => loadCore());

function examples(moduleId: string, count: number): RecordValues[] {
  const base = module_by_id(moduleId).exemples;
  return Array.from({ length: count }, (_, i) => ({ ...base[i % base.length], id: `r${i}` }));
}

describe('module screen documents', () => {
  const cases: [string, DocumentType, Orientation, number, number][] = [
    ['module2', 'liste', 'landscape', 3, 8],
    ['module2', 'liste', 'portrait', 3, 6],
    ['module1', 'vierge', 'portrait', 0, 8],
    ['module5', 'fiche', 'portrait', 1, 0],
  ];
  it.each(cases)('%s %s %s: %i records, %i columns', (moduleId, type, orientation, n, columns) => {
    const request = { titre: 'État', enregistrements: examples(moduleId, n), type, orientation };
    const doc = module_document(moduleId, null, 'FCFA', null, request, TODAY);
    expect(doc.entetes).toHaveLength(columns);
    expect(doc.orientation).toBe(orientation);
  });

  it.each([
    ['module2', 'liste', 'landscape', 40],
    ['module5', 'fiche', 'portrait', 1],
    ['module1', 'liste', 'portrait', 3],
  ] as const)('frames %s %s %s the same as the whole document does', (moduleId, type, orientation, n) => {
    const paid = examples(moduleId, n).map((r) => ({ ...r, montant_verse: 15000 }));
    const structure = { nomOrganisme: 'Quartier Mfilou', villeSignature: 'Brazzaville' };
    const request = { titre: 'État', enregistrements: paid, type, orientation, reference: 'REF-1' };
    const doc = module_document(moduleId, structure, 'FCFA', null, request, TODAY);
    expect(document_frame(doc, TODAY)).toEqual(callCore('document_frame', [doc as never, TODAY]));
  });

  it('writes out the amount paid on a module 5 card only', () => {
    const paid = { ...examples('module5', 1)[0], montant_verse: 15000 };
    const card = (moduleId: string, record: RecordValues) =>
      module_document(
        moduleId,
        null,
        'FCFA',
        null,
        { titre: '', enregistrements: [record], type: 'fiche' },
        TODAY,
      );
    expect(card('module5', paid).mentionSommeEnLettres).toBe(amount_in_words(15000, 'FCFA'));
    expect(card('module1', examples('module1', 1)[0]!).mentionSommeEnLettres).toBeUndefined();
  });

  it('gives a portrait blank form 12 numbered rows', () => {
    const structure = { nomOrganisme: 'Quartier Mfilou' };
    const doc = blank_form_document('module1', structure, 'portrait', TODAY);
    expect(doc.lignes.map((row) => row[0])).toEqual(
      Array.from({ length: 12 }, (_, i) => String(i + 1)),
    );
    expect(doc.structure.villeSignature).toBe('Brazzaville');
  });
});

describe('preview', () => {
  it('cuts 40 selected records into 18, 18 and 4 rows with totals on the last sheet', () => {
    const request = {
      titre: 'Sélection (40)',
      enregistrements: examples('module5', 40),
      type: 'liste',
      orientation: 'portrait',
    } as const;
    const doc = module_document('module5', null, 'FCFA', null, request, TODAY);
    const { pages } = preview_pages(doc, 'portrait');
    expect(pages.map((p) => [p.fin - p.debut, p.ligneTotaux])).toEqual([
      [18, false],
      [18, false],
      [4, true],
    ]);
    expect(pages[2]?.piedDePage).toBe('A4 Portrait · Page 3 sur 3');
    expect(doc.ligneTotaux?.[0]).toBe('TOTAL (40)');
  });
});

describe('alignment', () => {
  it('lets a cell setting win over its column', () => {
    const header = { idLigne: HEADER_ROW_ID, cle: 'chef_menage' };
    const cell = { idLigne: 'r1', cle: 'chef_menage' };
    let prefs = read_alignment_preferences(null, 'module1');
    prefs = apply_alignment_choice(prefs, header, 'Colonne', { h: 'right' });
    prefs = apply_alignment_choice(prefs, cell, 'Cellule', { h: 'center' });
    const field = { cle: 'chef_menage', type: 'texte' };
    const layout = resolve_table_layout(prefs, [field], ['r0', 'r1']);
    expect(layout.entetes[0]?.h).toBe('right');
    expect(layout.cellules.map((row) => row[0]?.h)).toEqual(['right', 'center']);
    expect(alignment_settings_count(prefs)).toBe(2);
  });
});

describe('shell documents', () => {
  it('labels roles and first access on the team status document', () => {
    const doc = team_status_document(
      [
        { identifiant: 'president', nom_complet: 'H. Mabiala', role: 'proprietaire', actif: true },
        {
          identifiant: 'odile',
          nom_complet: 'Odile',
          role: 'operateur',
          actif: false,
          premier_acces: true,
        },
      ],
      '',
      null,
      TODAY,
    );
    expect(doc.lignes).toEqual([
      ['president', 'H. Mabiala', 'Propriétaire', '—', 'Actif'],
      ['odile', 'Odile', 'Opérateur', 'À personnaliser', 'Révoqué'],
    ]);
    expect(doc.sousTitre).toBe('Serveur Wi-Fi local arrêté');
  });

  it.each([
    ['vierge', 'landscape', 'module3', 12, 'fiche-vierge-module3-landscape-12.pdf'],
    ['synthese', 'portrait', '', undefined, 'Synthese-slv-portrait.pdf'],
    ['journal', 'landscape', '', undefined, 'Journal-Audit-SHA256-slv-landscape.pdf'],
  ] as const)('names a %s PDF', (kind, orientation, moduleId, nowMs, name) => {
    expect(pdf_file_name(kind, orientation, moduleId, nowMs)).toBe(name);
  });
});
