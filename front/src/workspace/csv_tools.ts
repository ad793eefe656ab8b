// CSV export of the listed records and import of a picked file, one save per row.
import type { RecordValues } from '../core';
import { save_file, text_to_base64 } from '../documents/file_output';
import { csv_export, csv_export_message, csv_import, csv_import_message, type CsvSetAside } from './rules';
import { CSV_UNREADABLE } from './texts';

export async function export_csv(moduleId: string, listed: readonly RecordValues[], today: string): Promise<string> {
  const file = csv_export(moduleId, listed, today);
  const outcome = await save_file(file.nomFichier, file.typeMime, text_to_base64(file.contenu), false);
  return csv_export_message(file.lignes, outcome.message, outcome.ok);
}

export async function import_csv(
  moduleId: string,
  file: File,
  today: string,
  /**
   * True when the row was saved; false when it was refused (not counted, the
   * import goes on). A store failure throws: the import stops, saved rows stay.
   */
  save: (values: RecordValues) => Promise<boolean>,
  /** Told after each row: rows done, rows in the file. */
  progress: (done: number, total: number) => void = () => {},
): Promise<string> {
  let saved = 0;
  let setAside: CsvSetAside[] = [];
  try {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const parsed = csv_import(moduleId, bytes, Date.now(), today);
    if (parsed.erreur !== undefined) return parsed.erreur;
    setAside = parsed.ecartees;
    const total = parsed.enregistrements.length;
    for (const [i, values] of parsed.enregistrements.entries()) {
      if (await save(values)) saved++;
      progress(i + 1, total);
    }
  } catch (cause: unknown) {
    console.error(cause);
    return CSV_UNREADABLE;
  }
  return csv_import_message(saved, setAside);
}
