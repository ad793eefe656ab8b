// The requests for the documents the shell opens: the synthesis report, the journal and the team report.
import type { RecordValues } from '../core';
import type { JournalEntry } from '../store/journal';
import { read_table } from '../workspace/record_source';
import type { ShellApi } from '../shell/shell_context';
import { journal_document, pdf_file_name, synthesis_report_document, team_status_document, type TeamAccountRow } from './model';
import { today_text } from './pdf_actions';
import type { ShellDocumentRequest } from './shell_document';

/** Reads every module table first; building then happens per orientation. */
export async function synthesis_request(shell: ShellApi): Promise<ShellDocumentRequest> {
  const recordsByModule: { [moduleId: string]: RecordValues[] } = {};
  for (const m of shell.modules) recordsByModule[m.id] = await read_table(m.table, false, shell.tablesExternes);
  return {
    orientation: 'portrait',
    build: (orientation) =>
      synthesis_report_document(
        recordsByModule,
        shell.structure,
        shell.structure.devise,
        shell.deviceLabel,
        shell.secondary,
        today_text(),
        orientation,
      ),
    fileName: (orientation) => pdf_file_name('synthese', orientation),
  };
}

export function journal_request(
  entries: readonly JournalEntry[],
  verification: string,
  structure: ShellApi['structure'],
): ShellDocumentRequest {
  const rows = entries.map((e) => ({
    horodatage: e.horodatage,
    utilisateur: e.utilisateur,
    action: e.action,
    cible: e.cible,
    hash_courant: e.hash_courant,
  }));
  return {
    orientation: 'landscape',
    build: (orientation) => journal_document(rows, verification, structure, today_text(), orientation),
    fileName: (orientation) => pdf_file_name('journal', orientation),
  };
}

/** The team status report: every account, and the server's address while it runs. */
export function team_request(
  accounts: readonly TeamAccountRow[],
  serverAddress: string,
  structure: ShellApi['structure'],
): ShellDocumentRequest {
  return {
    orientation: 'portrait',
    build: (orientation) => team_status_document(accounts, serverAddress, structure, today_text(), orientation),
    fileName: (orientation) => pdf_file_name('equipe', orientation),
  };
}
