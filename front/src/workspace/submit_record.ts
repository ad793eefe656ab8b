// One way to save a record for every screen: the local store on the main
// device (and always in training), the main device's answer on a secondary one.
import type { FieldValue, RecordValues } from '../core';
import { now_iso, random_uuid } from '../store/clock';
import { StoreError } from '../store/errors';
import { save_record, type StoredRecord } from '../store/records';
import { CONFLICT, MASTER_REFUSED, OFFLINE_QUEUED } from './form_texts';
import { SAVE_FAILED } from './texts';

export interface UpsertMutation {
  type: 'upsert';
  table: string;
  record: StoredRecord;
  base_version: number;
  /** The refused draft (on a collaborator's device) this save replaces. */
  replaces?: string;
}

export interface MutationAnswer {
  ok?: boolean;
  conflit?: boolean;
  horsLigne?: boolean;
  message?: string;
  record?: StoredRecord;
}

export interface SubmitContext {
  /** Identifier of the signed-in account, written to the journal. */
  utilisateur: string;
  training: boolean;
  /** Set on a secondary device: hands the write to the main device. */
  mutationExterne?: (mutation: UpsertMutation) => Promise<MutationAnswer>;
}

export interface SubmitOutcome {
  ok: boolean;
  conflit?: boolean;
  record?: StoredRecord;
  message?: string;
}

function text(value: FieldValue | undefined): string {
  return value === undefined || value === null ? '' : String(value).trim();
}

function said(message: unknown, fallback: string): string {
  return typeof message === 'string' && message.trim() !== '' ? message : fallback;
}

/** The record as the main device receives it: every system field set. */
export function completed_record(values: RecordValues, baseVersion: number | null): StoredRecord {
  const now = now_iso();
  const base = baseVersion !== null && Number.isFinite(baseVersion) && baseVersion > 0 ? Math.trunc(baseVersion) : 0;
  return {
    ...values,
    id: text(values.id) || random_uuid(),
    op_uuid: text(values.op_uuid) || random_uuid(),
    version_enregistrement: base + 1,
    cree_le: text(values.cree_le) || now,
    modifie_le: now,
    est_exemple: values.est_exemple === true,
    est_formation: false,
  };
}

export async function submit_record(
  table: string,
  values: RecordValues,
  baseVersion: number | null,
  ctx: SubmitContext,
  replaces?: string,
): Promise<SubmitOutcome> {
  if (ctx.mutationExterne === undefined || ctx.training) {
    try {
      return { ok: true, record: await save_record(table, values, ctx.utilisateur, ctx.training) };
    } catch (cause: unknown) {
      console.error(cause);
      return { ok: false, message: cause instanceof StoreError ? cause.message : SAVE_FAILED };
    }
  }
  const record = completed_record(values, baseVersion);
  let answer: MutationAnswer;
  try {
    const mutation: UpsertMutation = { type: 'upsert', table, record, base_version: baseVersion ?? 0 };
    if (replaces !== undefined) mutation.replaces = replaces;
    answer = (await ctx.mutationExterne(mutation)) ?? {};
  } catch (cause: unknown) {
    console.error(cause);
    return { ok: false, message: MASTER_REFUSED };
  }
  if (answer.conflit === true) return { ok: false, conflit: true, message: said(answer.message, CONFLICT) };
  if (answer.horsLigne === true) return { ok: true, record, message: said(answer.message, OFFLINE_QUEUED) };
  if (answer.ok === true) {
    const out: SubmitOutcome = { ok: true, record: answer.record ?? record };
    if (typeof answer.message === 'string' && answer.message !== '') out.message = answer.message;
    return out;
  }
  return { ok: false, message: said(answer.message, MASTER_REFUSED) };
}
