// What the shell hands to the screens it shows, and the hooks a screen uses
// to talk back (unsaved changes, its current view, its own Back handling).
import { createContext } from 'preact';
import { useContext, useEffect } from 'preact/hooks';
import type { Account, Structure } from '../accounts/account_store';
import type { Permissions } from '../accounts/roles';
import type { ModuleDef } from '../core';
import type { MutationInput, SendOutcome } from '../team/secondary/secondary_client';
import type { TeamHost } from '../team/team_host';
import type { ExternalTables } from '../workspace/record_source';
import type { ModuleView } from './navigation';
import type { ScreenKey } from './screens';

/** A collaborator's refused draft opened again in its module's form, with its values. */
export interface DraftEdit {
  table: string;
  id: string;
  values: Readonly<Record<string, unknown>>;
  baseVersion: number | null;
  /** The draft the saved form replaces. */
  replaces: string;
}

export interface ShellApi {
  modules: readonly ModuleDef[];
  account: Account;
  perms: Permissions;
  roleLabel: string;
  structure: Structure;
  /** Live edits of the profile: used at once by every screen of this launch. */
  setStructure(profile: Structure): void;
  phone: boolean;
  secondary: boolean;
  /** On a collaborator's device: the desktop's tables as last copied, else null. */
  tablesExternes: ExternalTables | null;
  /** On a collaborator's device: sends one change to the desktop. */
  mutationExterne?: (input: MutationInput) => Promise<SendOutcome>;
  /** On a collaborator's device: whether the desktop answered the last exchange. */
  online: boolean;
  /** On a collaborator's device: a refused draft to open in its module's form, once. */
  draftEdit?: DraftEdit | null;
  takeDraftEdit?(): void;
  training: boolean;
  /** On from a module's form or the training screen; off from the banner. */
  setTraining(on: boolean): void;
  counts: Readonly<Record<string, number>>;
  deviceLabel: string;
  goToScreen(key: ScreenKey, reset?: boolean): void;
  openModule(moduleId: string): void;
  back(): void;
  /** After a change of module data: recounts, and brings the team server up to date when it runs. */
  refreshCounts(): Promise<void>;
  /** Team hosting of this launch (principal device). */
  team: TeamHost;
  /** Grows when collaborators' changes reach the store, so open lists reload. */
  dataVersion: number;
  /** The module screen reports unsaved changes and its view. */
  setDirty(dirty: boolean): void;
  setModuleView(view: ModuleView): void;
  /** The module screen may take the Back action first; the handler answers whether it did. */
  setScreenBack(handler: (() => boolean) | null): void;
  /** The update reminder dot shows; a finished check hides it. */
  updateReminder: boolean;
  acknowledgeUpdateCheck(): void;
  /** The version whose post-update card is still to be acknowledged. */
  postUpdateVersion: string | null;
  acknowledgePostUpdate(): void;
}

export const ShellContext = createContext<ShellApi | null>(null);

export function useShell(): ShellApi {
  const shell = useContext(ShellContext);
  if (shell === null) throw new Error('useShell outside the application shell');
  return shell;
}

/** Marks the form dirty while `dirty` holds; the shell then guards every navigation. */
export function useUnsavedChanges(dirty: boolean): void {
  const { setDirty } = useShell();
  useEffect(() => {
    setDirty(dirty);
  }, [dirty, setDirty]);
  useEffect(() => () => setDirty(false), [setDirty]);
}
