// Exporting a backup to a file and restoring one, as the settings screen runs them.
import { save_file } from '../documents/file_output';
import { now_iso, now_ms } from '../store/clock';
import { decrypt_backup, seal_backup } from './backup_crypto';
import { backup_file_bytes, bytes_to_base64, read_backup_file } from './backup_file';
import { build_backup_payload, restore_backup_payload, type RestoreOutcome } from './backup_payload';
import { BACKUP_CREATED, BACKUP_FAILED, PHRASE_SHORT, RESTORE_REFUSED } from './texts';

const MIN_PHRASE = 6;
const MIME = 'application/json';

export type Outcome<T> = { ok: true; value: T } | { ok: false; error: string };

export function backup_file_name(ms: number): string {
  return `slv-sauvegarde-${ms}.veldor.json`;
}

/** The file's content as handed to the host: base 64 of the envelope's text. */
export async function backup_file_base64(exportedAt: string, structure: unknown, phrase: string): Promise<string> {
  const payload = await build_backup_payload(exportedAt, structure);
  return bytes_to_base64(backup_file_bytes(await seal_backup(payload, phrase)));
}

/** The settings message once written (an error when the file could not be saved), or why the dialog stays open. */
export async function export_backup(phrase: string, structure: unknown): Promise<Outcome<{ message: string; saved: boolean }>> {
  if (phrase.length < MIN_PHRASE) return { ok: false, error: PHRASE_SHORT };
  let content: string;
  const ms = now_ms();
  try {
    content = await backup_file_base64(now_iso(), structure, phrase);
  } catch (cause) {
    console.error(cause);
    const message = cause instanceof Error ? cause.message : '';
    return { ok: false, error: message !== '' ? message : BACKUP_FAILED };
  }
  const saved = await save_file(backup_file_name(ms), MIME, content, false);
  return { ok: true, value: { message: saved.ok ? BACKUP_CREATED + saved.message : saved.message, saved: saved.ok } };
}

/** Every table the file holds, back as it was saved; nothing changes when anything fails. */
export async function restore_backup(fileText: string, phrase: string, utilisateur: string): Promise<Outcome<RestoreOutcome>> {
  if (phrase.length < MIN_PHRASE) return { ok: false, error: PHRASE_SHORT };
  try {
    const payload = await decrypt_backup(read_backup_file(fileText), phrase);
    return { ok: true, value: await restore_backup_payload(payload, utilisateur) };
  } catch (cause) {
    console.error(cause);
    return { ok: false, error: RESTORE_REFUSED };
  }
}
