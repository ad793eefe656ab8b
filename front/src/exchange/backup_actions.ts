// Exporting a backup to a file and restoring one, as the settings screen runs them.
import { save_file, text_to_base64 } from '../documents/file_output';
import { now_iso, now_ms } from '../store/clock';
import { decrypt_backup, encrypt_backup } from './backup_crypto';
import { build_backup_payload, restore_backup_payload, type RestoreOutcome } from './backup_payload';
import { BACKUP_CREATED, BACKUP_FAILED, PHRASE_SHORT, RESTORE_REFUSED } from './texts';

const MIN_PHRASE = 6;
const MIME = 'application/json';

export type Outcome<T> = { ok: true; value: T } | { ok: false; error: string };

export function backup_file_name(ms: number): string {
  return `slv-sauvegarde-${ms}.veldor.json`;
}

/** The envelope as written: two-space indentation, each byte on its own line. */
export function backup_file_text(envelope: unknown): string {
  return JSON.stringify(envelope, null, 2);
}

/** The settings message once written (an error when the file could not be saved), or why the dialog stays open. */
export async function export_backup(phrase: string, structure: unknown): Promise<Outcome<{ message: string; saved: boolean }>> {
  if (phrase.length < MIN_PHRASE) return { ok: false, error: PHRASE_SHORT };
  let text: string;
  const ms = now_ms();
  try {
    const payload = await build_backup_payload(now_iso(), structure);
    text = backup_file_text(await encrypt_backup(payload, phrase));
  } catch (cause) {
    console.error(cause);
    const message = cause instanceof Error ? cause.message : '';
    return { ok: false, error: message !== '' ? message : BACKUP_FAILED };
  }
  const saved = await save_file(backup_file_name(ms), MIME, text_to_base64(text), false);
  return { ok: true, value: { message: saved.ok ? BACKUP_CREATED + saved.message : saved.message, saved: saved.ok } };
}

/** Every table the file holds, back as it was saved; nothing changes when anything fails. */
export async function restore_backup(fileText: string, phrase: string, utilisateur: string): Promise<Outcome<RestoreOutcome>> {
  if (phrase.length < MIN_PHRASE) return { ok: false, error: PHRASE_SHORT };
  try {
    const payload = await decrypt_backup(JSON.parse(fileText) as unknown, phrase);
    return { ok: true, value: await restore_backup_payload(payload, utilisateur) };
  } catch (cause) {
    console.error(cause);
    return { ok: false, error: RESTORE_REFUSED };
  }
}
