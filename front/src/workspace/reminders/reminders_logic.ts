// What the reminders panel asks of the core and of the outside world: the
// reminder lines, the statement's document, the copy and the WhatsApp opening.
import { dues_reminders, dues_reminders_document, reminders_file_name, type DuesReminders, type ModuleDef, type RecordValues, type ReminderLine } from '../../core';
import type { ShellDocumentRequest } from '../../documents/shell_document';
import { today_text } from '../../documents/pdf_actions';
import { open_whatsapp } from '../../host';
import { copy_text } from '../../shell/clipboard';
import { read_table, type ExternalTables } from '../record_source';
import * as T from './texts';

/** The register whose households a reminder can name. */
export const HOUSEHOLDS_MODULE = 'module1';

export interface ReminderSources {
  dues: readonly RecordValues[];
  households: readonly RecordValues[];
  structure: object;
  currency: string;
}

/** The households of the register, as the module screens read them; a failed read is the caller's to tell. */
export async function read_households(
  modules: readonly ModuleDef[],
  training: boolean,
  external: ExternalTables | null,
): Promise<RecordValues[]> {
  const register = modules.find((m) => m.id === HOUSEHOLDS_MODULE);
  if (register === undefined) return [];
  return read_table(register.table, training, external);
}

export function reminders_of(s: ReminderSources): DuesReminders {
  return dues_reminders(s.dues, s.households, s.structure, s.currency);
}

/** The statement "État des relances — <organisation>", rebuilt for each orientation. */
export function statement_request(s: ReminderSources): ShellDocumentRequest {
  return {
    orientation: 'portrait',
    build: (orientation) => dues_reminders_document(s.dues, s.households, s.structure, s.currency, today_text(), orientation),
    fileName: (orientation) => reminders_file_name(orientation),
  };
}

/** The sentence to show after copying a line's message. */
export async function copy_reminder(line: ReminderLine): Promise<string> {
  return (await copy_text(line.message)) ? T.COPIED(line.tiers) : T.COPY_FAILED;
}

/** Opens WhatsApp on the line's message, to the household's number when the register has one. */
export async function send_reminder(line: ReminderLine): Promise<string> {
  const outcome = await open_whatsapp(line.message, line.contact?.telephone);
  return outcome.message;
}
