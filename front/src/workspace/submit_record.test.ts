import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installUuidForTests } from '../store/clock';
import { list_records } from '../store/records';
import { fresh_store, journal_rows, restore_seams, T0 } from '../store/testing';
import { submit_record, type MutationAnswer, type UpsertMutation } from './submit_record';

const TABLE = 'menages_adherents_quartier';
const T0_ISO = new Date(T0).toISOString();

beforeEach(async () => {
  await fresh_store();
  // Failures are logged for the developer; the tests read the outcome.
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  let n = 0;
  installUuidForTests(() => `uuid-${++n}`);
});
afterEach(() => {
  restore_seams();
  vi.restoreAllMocks();
});

describe('submit_record on this device', () => {
  it.each([
    ['no main device', false, false],
    ['training, even with a main device', true, true],
  ])('%s: stored here', async (_name, training, withMain) => {
    const mutation = vi.fn();
    const ctx = { utilisateur: 'awa', training, ...(withMain ? { mutationExterne: mutation } : {}) };
    const out = await submit_record(TABLE, { num_parcelle: 'PAR-1' }, null, ctx);
    expect(out.ok).toBe(true);
    expect(out.record).toMatchObject({ num_parcelle: 'PAR-1', version_enregistrement: 1, est_formation: training });
    expect(await list_records(TABLE, { training })).toEqual([out.record]);
    expect((await journal_rows()).length).toBe(training ? 0 : 1);
    expect(mutation).not.toHaveBeenCalled();
  });

  it('turns a store failure into a French refusal', async () => {
    const out = await submit_record('table_absente', { a: 1 }, null, { utilisateur: 'awa', training: false });
    expect(out.ok).toBe(false);
    expect(out.message).toBe("Ce registre n'existe pas dans la base de données locale.");
  });
});

describe('submit_record on a secondary device', () => {
  const send = (answer: MutationAnswer | Error) => {
    const sent: UpsertMutation[] = [];
    const mutationExterne = async (m: UpsertMutation) => {
      sent.push(m);
      if (answer instanceof Error) throw answer;
      return answer;
    };
    return { sent, ctx: { utilisateur: 'awa', training: false, mutationExterne } };
  };

  it('completes a creation and an edit before sending', async () => {
    const created = send({ ok: true });
    await submit_record(TABLE, { num_parcelle: 'PAR-1', est_exemple: false }, null, created.ctx);
    expect(created.sent).toEqual([{
      type: 'upsert',
      table: TABLE,
      base_version: 0,
      record: {
        num_parcelle: 'PAR-1', id: 'uuid-1', op_uuid: 'uuid-2', version_enregistrement: 1,
        cree_le: T0_ISO, modifie_le: T0_ISO, est_exemple: false, est_formation: false,
      },
    }]);

    const edited = send({ ok: true });
    await submit_record(TABLE, { id: 'r1', op_uuid: 'op-9', cree_le: '2026-01-02T00:00:00.000Z', num_parcelle: 'PAR-2' }, 4, edited.ctx);
    expect(edited.sent[0]).toMatchObject({
      base_version: 4,
      record: { id: 'r1', op_uuid: 'op-9', version_enregistrement: 5, cree_le: '2026-01-02T00:00:00.000Z', modifie_le: T0_ISO },
    });
    // Nothing is written here: the main device owns the record.
    expect(await list_records(TABLE)).toEqual([]);
  });

  const theirs = { id: 'm1', op_uuid: 'op', version_enregistrement: 3, cree_le: T0_ISO, modifie_le: T0_ISO, est_exemple: false, est_formation: false };
  it.each([
    ['conflict', { conflit: true }, { ok: false, conflit: true, message: 'Conflit détecté : choisissez la version dans la fenêtre de résolution.' }],
    ['conflict with its own words', { conflit: true, message: 'Modifiée ailleurs.' }, { ok: false, conflit: true, message: 'Modifiée ailleurs.' }],
    ['offline', { horsLigne: true }, { ok: true, sent: true, message: 'Hors ligne : fiche enregistrée en brouillon et mise en attente de synchronisation.' }],
    ['accepted with the stored record', { ok: true, record: theirs, message: 'Enregistré.' }, { ok: true, record: theirs, message: 'Enregistré.' }],
    ['accepted without a record', { ok: true }, { ok: true, sent: true }],
    ['refused', { ok: false }, { ok: false, message: "Enregistrement refusé par l'appareil maître." }],
    ['refused with a reason', { message: 'Rôle Lecteur.' }, { ok: false, message: 'Rôle Lecteur.' }],
    ['thrown', new Error('socket closed'), { ok: false, message: "Enregistrement refusé par l'appareil maître." }],
  ] as const)('%s', async (_name, answer, expected) => {
    const { sent, ctx } = send(answer as MutationAnswer | Error);
    const out = await submit_record(TABLE, { num_parcelle: 'PAR-1' }, null, ctx);
    const { sent: returnsSent, ...rest } = expected as typeof expected & { sent?: boolean };
    const wanted = { ...rest, ...(returnsSent === true ? { record: sent[0]!.record } : {}) };
    expect(out).toEqual(wanted);
  });
});
