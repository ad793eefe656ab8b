// The drafts list of the signed-in account, as stored on this device. An
// unreadable list is first copied aside under a key of its own; until that
// copy is made, nothing is written over it.
import type { CheckedStore } from '../../shell/prefs';
import { queue_key, read_drafts, set_aside, store_drafts, type Draft } from './offline_queue';

export type DraftsNotice = 'mise_de_cote' | 'illisible_conservee';

export class AccountDrafts {
  // An unreadable list already copied aside, so it is not copied again at every read.
  private asideText: string | null = null;
  // Set while an unreadable list could not be copied aside: nothing may overwrite it.
  private blocked = false;
  private readonly key: string;

  constructor(
    private readonly prefs: CheckedStore,
    account: { id: string; identifiant: string },
    private readonly now_iso: () => string,
    /** Told when an unreadable list was found: copied aside, or kept as it is for lack of space. */
    private readonly tell: (notice: DraftsNotice) => void,
  ) {
    this.key = queue_key(account);
  }

  load(): Draft[] {
    const { drafts, unreadable } = read_drafts(this.prefs, this.key);
    if (unreadable === null || unreadable === this.asideText) {
      if (unreadable === null) this.blocked = false;
      return drafts;
    }
    if (set_aside(this.prefs, this.key, unreadable, this.now_iso()) === null) {
      this.blocked = true;
      this.tell('illisible_conservee');
      return drafts;
    }
    this.asideText = unreadable;
    this.blocked = false;
    // The readable drafts it held stay in the list; the copy keeps the rest.
    store_drafts(this.prefs, this.key, drafts);
    this.tell('mise_de_cote');
    return drafts;
  }

  /** False when the device refused to keep the list (or must not overwrite it); the stored one is then unchanged. */
  save(drafts: readonly Draft[]): boolean {
    return !this.blocked && store_drafts(this.prefs, this.key, drafts);
  }
}
