// The safety copy taken before an update is installed: every module table,
// the organisation profile and the number of accounts, kept in `meta` with
// its journal entry, in one transaction.
import { now_iso } from '../store/clock';
import { store_modules, write_transaction } from '../store/db';
import { append_journal_entry, JOURNAL_TABLE } from '../store/journal';
import { PARAMETRES_TABLE } from '../store/parametres';
import { META_TABLE } from '../store/tombstones';
import { PROTECTED_RECORDS } from './texts';
import { PACKAGE_ID, RUNNING_VERSION } from './update_service';

export const SNAPSHOT_KEY = 'sauvegarde_preventive_avant_maj';
const ACCOUNTS_TABLE = 'comptes';

export interface PreUpdateSnapshot {
  cree_le_utc: string;
  version_avant_maj: string;
  identifiant_paquet: string;
  total_fiches: number;
  structure: unknown;
  comptes_nb: number;
  tables: Record<string, unknown[]>;
}

/** Takes the snapshot, replacing the previous one; answers the number of records it holds. */
export async function take_pre_update_snapshot(identifiant: string): Promise<number> {
  const tables = (await store_modules()).map((m) => m.table);
  return write_transaction([...tables, PARAMETRES_TABLE, ACCOUNTS_TABLE, META_TABLE, JOURNAL_TABLE], async (tx) => {
    const copy: Record<string, unknown[]> = {};
    let total = 0;
    for (const table of tables) {
      copy[table] = await tx.objectStore(table).getAll();
      total += copy[table].length;
    }
    const profile = (await tx.objectStore(PARAMETRES_TABLE).get('structure')) as { valeur?: unknown } | undefined;
    const snapshot: PreUpdateSnapshot = {
      cree_le_utc: now_iso(),
      version_avant_maj: RUNNING_VERSION,
      identifiant_paquet: PACKAGE_ID,
      total_fiches: total,
      structure: profile?.valeur ?? null,
      comptes_nb: await tx.objectStore(ACCOUNTS_TABLE).count(),
      tables: copy,
    };
    await tx.objectStore(META_TABLE).put({ cle: SNAPSHOT_KEY, valeur: snapshot });
    await append_journal_entry(tx, {
      utilisateur: identifiant,
      action: 'SAUVEGARDE_PREVENTIVE_MAJ',
      cible: RUNNING_VERSION,
      details: PROTECTED_RECORDS(total),
    });
    return total;
  });
}
