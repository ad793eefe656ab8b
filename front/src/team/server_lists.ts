// Accounts and invitations as the team server changed them, merged into the
// stored ones by the core's rules: a phone brings only what a phone can
// change (new credentials after a first access, an invitation's progress);
// what the owner decided (activation, role, names, new invitations) stays.
// Read and written in one transaction, so an owner's change made meanwhile
// is never overwritten.
import type { Account } from '../accounts/account_store';
import { invitations_in, store_invitations } from '../accounts/invitations';
import { merge_team_accounts, merge_team_invitations, type Invitation } from '../core';
import { write_transaction } from '../store/db';
import { META_TABLE } from '../store/tombstones';

const same = (a: unknown, b: unknown): boolean => JSON.stringify(a) === JSON.stringify(b);

/** Answers whether a stored account changed. */
export function take_server_accounts(server: readonly Account[]): Promise<boolean> {
  return write_transaction(['comptes'], async (tx) => {
    const store = tx.objectStore('comptes');
    const stored = (await store.getAll()) as Account[];
    const merged = merge_team_accounts(stored, server);
    let changed = false;
    for (const [i, account] of merged.entries()) {
      if (same(account, stored[i])) continue;
      await store.put(account);
      changed = true;
    }
    return changed;
  });
}

/** Answers the invitation list as stored; `memory` stands for it when none was ever stored. */
export function take_server_invitations(server: readonly Invitation[], memory: readonly Invitation[]): Promise<Invitation[]> {
  return write_transaction([META_TABLE], async (tx) => {
    const stored = await invitations_in(tx);
    const owner = stored ?? [...memory];
    const merged = merge_team_invitations(owner, server);
    if (stored === undefined || !same(merged, stored)) await store_invitations(tx, merged);
    return merged;
  });
}
