import { openDB } from 'idb';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { DB_NAME, openStore } from './db';
import { store_error, StoreError } from './errors';
import { fresh_store, raw_db, restore_seams } from './testing';

beforeEach(() => fresh_store());
afterEach(restore_seams);

describe('store schema', () => {
  it('is one database at version 1', async () => {
    const db = await openStore();
    expect([db.name, db.version]).toEqual(['veldor_com_veldor_solvane', 1]);
    expect(await openStore()).toBe(db);
  });

  it.each([
    ['comptes', 'id', ['actif', 'identifiant', 'role']],
    ['parametres', 'cle', []],
    ['journal', 'id', ['action', 'cible', 'horodatage']],
    ['meta', 'cle', []],
    ['formation', 'id', ['apprenant_id', 'etat', 'module_id']],
    ['menages_adherents_quartier', 'id', ['bloc_ruelle', 'chef_menage', 'cree_le', 'est_exemple', 'est_formation', 'num_parcelle', 'profil_resident']],
    ['actions_salubrite_quartier', 'id', ['code_operation_proprete', 'cree_le', 'date_salubrite', 'est_exemple', 'est_formation', 'intitule_chantier', 'zone_concernee']],
    ['securite_eclairage_mediation_quartier', 'id', ['categorie_veille', 'code_dossier_veille', 'cree_le', 'date_signalement', 'est_exemple', 'est_formation', 'objet_intervention']],
    ['solidarite_materiel_quartier', 'id', ['code_solidarite', 'cree_le', 'date_evenement', 'est_exemple', 'est_formation', 'intitule_solidarite', 'type_entraide']],
    ['cotisations_caisse_quartier', 'id', ['code_quittance', 'cree_le', 'date_versement', 'est_exemple', 'est_formation', 'montant_attendu', 'parcelle_ou_tiers']],
  ])('table %s: key %s, indexes %j', async (table, key, indexes) => {
    const db = await raw_db();
    const store = db.transaction(table).objectStore(table);
    expect(store.keyPath).toBe(key);
    expect(Array.from(store.indexNames)).toEqual(indexes);
    for (const name of indexes) expect(store.index(name).keyPath).toBe(name);
  });

  it('has no other table', async () => {
    expect((await raw_db()).objectStoreNames.length).toBe(10);
  });

  it('refuses a newer database with a named error, then opens once it is gone', async () => {
    const newer = await openDB(DB_NAME, 2);
    newer.close();
    const refusal = await openStore().catch((e: unknown) => e);
    expect(refusal).toBeInstanceOf(StoreError);
    expect((refusal as StoreError).code).toBe('version');
    await new Promise<void>((done) => {
      indexedDB.deleteDatabase(DB_NAME).onsuccess = () => done();
    });
    expect((await openStore()).version).toBe(1);
  });
});

describe('store errors', () => {
  it.each([
    ['QuotaExceededError', 'quota', "L'espace de stockage de l'appareil est plein : libérez de la place puis réessayez."],
    ['VersionError', 'version', "La base de données locale a été créée par une version plus récente de l'application."],
    ['AbortError', 'ecriture', "L'enregistrement dans la base de données locale a échoué ; rien n'a été modifié."],
  ])('%s → %s', (name, code, message) => {
    const cause = new DOMException('boom', name);
    const error = store_error(cause, 'ecriture');
    expect([error.code, error.message, error.cause]).toEqual([code, message, cause]);
  });
});
