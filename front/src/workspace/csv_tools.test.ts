// Importing a file row by row: refused rows are not counted, a store failure
// stops the import, and a long file reports how far it has gone.
import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore, type RecordValues } from '../core';
import { import_csv } from './csv_tools';
import { CSV_UNREADABLE } from './texts';

beforeAll(async () => {
  await loadCore();
});

const FILE = new File(['Ménage, parcelle ou tiers;Montant appelé / prévu\nA;1000\nB;2000\nC;3000\n'], 'caisse.csv', { type: 'text/csv' });

describe('CSV import, row by row', () => {
  it('counts only saved rows and tells its progress after each row', async () => {
    const progress: [number, number][] = [];
    let call = 0;
    const message = await import_csv('module5', FILE, '13/12/2026', async () => ++call !== 2, (done, total) => progress.push([done, total]));
    expect(message).toBe('2 ligne(s) importée(s) depuis le fichier CSV.');
    expect(progress).toEqual([[1, 3], [2, 3], [3, 3]]);
  });

  it('names the rows it set aside, and saves the others', async () => {
    const file = new File(['sep=;\r\nMontant appelé / prévu;Date opération\r\n10 000,50;01/12/2026\r\n;;\r\n2 000;02/12/2026\r\n'], 'caisse.csv');
    const saved: unknown[] = [];
    const message = await import_csv('module5', file, '13/12/2026', async (v) => saved.push(v.montant_attendu) > 0);
    expect(saved).toEqual([2000]);
    expect(message).toBe(
      '1 ligne(s) importée(s) depuis le fichier CSV. 1 ligne(s) écartée(s) : ligne 3, « Montant appelé / prévu » n\'accepte pas de décimales (10 000,50).',
    );
  });

  it('hands the save path new records: numbers as numbers, not examples, without identifiers', async () => {
    const file = new File(['id;op_uuid;Ménage, parcelle ou tiers;Montant appelé / prévu\nx1;op1;Famille Loemba;1.500\n'], 'caisse.csv');
    const handed: RecordValues[] = [];
    await import_csv('module5', file, '13/12/2026', async (v) => handed.push(v) > 0);
    expect(handed).toHaveLength(1);
    expect(handed[0]).toMatchObject({ est_exemple: false, parcelle_ou_tiers: 'Famille Loemba', montant_attendu: 1500 });
    expect(handed[0]).not.toHaveProperty('id');
    expect(handed[0]).not.toHaveProperty('op_uuid');
  });

  it('stops at a store failure', async () => {
    let saved = 0;
    const message = await import_csv('module5', FILE, '13/12/2026', async () => {
      if (saved === 1) throw new Error('quota');
      saved++;
      return true;
    });
    expect([message, saved]).toEqual([CSV_UNREADABLE, 1]);
  });
});
