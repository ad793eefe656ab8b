// The workspace facade against the real WebAssembly core, with cases the
// native tests also hold: every device must give the same answers.
import { beforeAll, describe, expect, it } from 'vitest';
import { callCore, catalogue, loadCore, module_by_id, type Json, type RecordValues } from '../core';
import {
  badge_colour,
  csv_export,
  csv_import,
  clean_number_entry,
  fieldLayout,
  form_layout,
  list_summary,
  list_view,
  number_entry_text,
  phone_columns,
  record_label,
  short_header,
  short_status,
  validate_record,
} from './rules';

beforeAll(() => loadCore());

const encoder = new TextEncoder();

describe('list rules', () => {
  it.each([
    ['N° parcelle / carte', 'texte', 'Réf.'],
    ['Total des arriérés', 'montant', 'Arriéré'],
    ['Coût total (FCFA)', 'montant', 'Coût'],
    ['Chef de ménage / Commerce', 'texte', 'Chef'],
    ['Etat du dossier', 'statut', 'Statut'],
  ])('short header of "%s" (%s) is "%s"', (libelle, type, expected) => {
    expect(short_header({ cle: 'k', libelle, type })).toBe(expected);
  });

  it.each([
    ['En préparation', 'Réparation', 'orange'],
    ['Versement partiel', 'Partiel', 'vert'],
    ['a valider', 'En attente', 'vert'], // "valid" is green
    ['Retard cotisation', 'Retard', 'rouge'],
    ['DOSSIER CLÔTURÉ', 'Clos', 'gris'],
    ['Adhérent à jour', 'Adhérent', 'bleu'],
    ['', '—', 'bleu'],
  ])('status "%s" is shortened to "%s" on a %s badge', (status, short, colour) => {
    expect(short_status(status)).toBe(short);
    expect(badge_colour(status).couleur).toBe(colour);
  });

  it.each<[RecordValues, string]>([
    [{ id: 'u1', nom_complet: '  ', designation: ' Bâche ' }, 'Bâche'],
    [{ id: 'u1', reference_x: ' ', code_y: 'C-9', numero_z: 'N-1' }, 'C-9'],
    [{ id: 'u1', num_parcelle: 'PAR-1' }, 'u1'],
  ])('labels %j as "%s"', (record, expected) => {
    expect(record_label(record)).toBe(expected);
  });

  it('lists the module 1 examples on a phone for a reader', () => {
    const examples = module_by_id('module1').exemples.map((e) => ({ ...e, est_exemple: true }));
    const view = list_view('module1', examples, { canWrite: false, phone: true });
    expect(view.compte).toBe('3 éléments (exemples) · Lecture seule');
    expect(view.indicateurs.map((k) => k.valeur)).toEqual(['9 000 FCFA', '2', '3']);
    expect(view.colonnes.map((c) => [c.entete, c.alignement])).toEqual([
      ['Réf.', 'gauche'],
      ['Chef', 'gauche'],
      ['Forfait', 'droite'],
    ]);
    expect(view.lignes[0]?.cellules[2]).toEqual({ texte: '2 000 FCFA' });
    expect(view.totaux).toEqual(['Total (3)', '', '9 000 FCFA']);
    expect(phone_columns('module1').map((c) => c.cle)).toEqual(view.colonnes.map((c) => c.cle));
  });
});

describe('form rules', () => {
  it.each([
    ['montant', '2 500', 2500, '2 500'],
    ['montant', '12,5', '12,5', '12,5'],
    ['decimal', '12,5', 12.5, '12,5'],
    ['montant', '-', '', ''],
  ] as const)('%s typed "%s" keeps %j and shows "%s" once left', (type, typedText, kept, shown) => {
    expect(clean_number_entry(type, typedText)).toBe(kept);
    expect(number_entry_text(type, kept, false)).toBe(shown);
  });

  it('refuses a negative amount and an impossible date', () => {
    const fields = module_by_id('module5').champs;
    const errors = validate_record(fields, { montant_attendu: -1, date_versement: '31/02/2026' });
    expect(errors.montant_attendu).toBe('Le champ « Montant appelé / prévu » ne peut pas être négatif.');
    expect(errors.date_versement).toBe("La date 31/02/2026 n'existe pas dans le calendrier.");
    expect(errors.code_quittance).toBe('Le champ « N° reçu / pièce » est obligatoire.');
  });
});

describe('form layout', () => {
  it('gives module 1 its rows on wide windows and its halves on phones', () => {
    const layout = form_layout(module_by_id('module1').champs);
    expect(layout.champs.map((f) => f.pourcentage)).toEqual([20, 20, 30, 30, 50, 33, 17, 50, 50, 100]);
    expect(layout.champs.map((f) => f.rangee)).toEqual([0, 0, 0, 0, 1, 1, 1, 2, 2, 3]);
    expect(layout.champs.map((f) => f.largeurTelephone)).toEqual([
      'half', 'half', 'full', 'full', 'full', 'full', 'full', 'full', 'full', 'full',
    ]);
    expect(layout.dimensions).toMatchObject({ telephoneSousPx: 640, rangeesDesPx: 768 });
  });

  it('falls back for a field left out of the computation', () => {
    const layout = form_layout([]);
    expect(fieldLayout(layout, 'absent')).toMatchObject({ profil: 'modere', pourcentage: 25, rangee: 0 });
    expect(fieldLayout(layout, 'absent', true).pourcentage).toBe(50);
  });
});

describe('CSV', () => {
  it('exports then imports a second copy of the records', () => {
    const records: RecordValues[] = [
      { id: 'a', num_parcelle: ';', date_inscription: '01/02/2026', nb_occupants: 6, observations: 'l1\nl2' },
      { id: 'b', cotisation_mensuelle: 2500, statut: 'Adhérent à jour', date_inscription: '05/11/2026' },
    ];
    const file = csv_export('module1', records, '02/12/2026');
    expect(file.nomFichier).toBe('module1-02-12-2026.csv');
    expect(file.contenu.startsWith('\uFEFF')).toBe(true);

    const back = csv_import('module1', encoder.encode(file.contenu), 1781234560042, '13/12/2026');
    expect(back.erreur).toBeUndefined();
    expect(back.enregistrements).toHaveLength(2);
    expect(back.enregistrements[0]).toMatchObject({
      est_exemple: false,
      num_parcelle: ';',
      nb_occupants: 6,
      observations: 'l1\nl2',
    });
    expect(back.enregistrements[1]).toMatchObject({ cotisation_mensuelle: 2500, statut: 'Adhérent à jour' });
    expect(back.enregistrements[0]).not.toHaveProperty('id');
  });

  it('reads a spreadsheet file with commas and French numbers', () => {
    const text = 'Action de propreté / travaux,DEPENSE_LOGISTIQUE,Remarque\nCurage,"2 000,00",x\nBalayage,"2 000,50",y';
    const result = csv_import('module2', encoder.encode(text), 1781234560042, '13/12/2026');
    expect(result.colonnes).toEqual(['intitule_chantier', 'depense_logistique', null]);
    expect(result.enregistrements[0]).toMatchObject({
      intitule_chantier: 'Curage',
      depense_logistique: 2000,
      code_operation_proprete: 'ENT-2026-0042',
      date_salubrite: '13/12/2026',
    });
    expect(result.ecartees).toEqual([{ ligne: 3, raison: "« Tricycle, Gants & Eau » n'accepte pas de décimales (2 000,50)" }]);
  });

  it.each([
    ['a header only', encoder.encode('num_parcelle;statut\r\n'), 'Le fichier CSV ne contient aucune donnée à importer.'],
    ['UTF-16 bytes', new Uint8Array([0xff, 0xfe, 0x61, 0x00]), "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes."],
  ])('refuses %s with its message', (_, bytes, message) => {
    expect(csv_import('module1', bytes, 0, '13/12/2026')).toMatchObject({ enregistrements: [], erreur: message });
  });
});

describe('list summary', () => {
  // The summary reads only some fields: it must say what the full list view says,
  // and the list view itself must read the same rows from the fields it is sent.
  it.each([false, true])('matches the full list view for every module (phone %s)', (phone) => {
    for (const m of catalogue()) {
      const records: RecordValues[] = [
        ...m.exemples.map((e, i) => ({ ...e, id: `e${i}`, est_exemple: true })),
        ...m.exemples.map((e, i) => ({ ...e, id: `r${i}`, est_exemple: false })),
      ];
      // Records alike cross once with their count: a list repeating them must still add each one.
      const repeated = [...records, ...records.map((r) => ({ ...r, id: `${String(r.id)}-bis` }))];
      for (const listed of [records, repeated, records.slice(0, 1), m.exemples.map((e, i) => ({ ...e, id: `x${i}`, est_exemple: true })), []]) {
        const full = list_view(m.id, listed, { currency: 'FCFA', canWrite: false, phone });
        expect(full).toEqual(callCore('list_view', [m.id, listed as Json, 'FCFA', false, phone]));
        expect(list_summary(m.id, listed, { currency: 'FCFA', canWrite: false, phone })).toEqual({
          compte: full.compte,
          indicateurs: full.indicateurs,
          totaux: full.totaux,
        });
      }
    }
  });
});
