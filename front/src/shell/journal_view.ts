// How the journal screen writes an entry's instant and a verification result.
import type { JournalVerification } from '../store/journal';
import { JOURNAL_ANOMALY, JOURNAL_INTACT } from './texts';

/** "2026-11-20T08:15:30.123Z" → "2026-11-20 08:15:30". */
export function journal_instant(horodatage: string): string {
  return horodatage.replace('T', ' ').slice(0, 19);
}

export function verification_line(result: JournalVerification): string {
  return result.intact ? JOURNAL_INTACT(result.total) : JOURNAL_ANOMALY(result.anomalieIndex);
}
