// The start-up sequence of the principal device: rules core, store and
// accounts, the decision between set-up, lock and the application, then the
// profile, the device label and the counts. Each step's failure is reported
// as the French sentence of the part that failed.
import type { Account, Structure } from '../accounts/account_store';
import { decide_start, type StartDecision } from '../accounts/session';
import type { ModuleDef } from '../core';
import { overlay_structure } from './settings/structure';
import { UNEXPECTED } from './texts';

export interface StartDeps {
  loadModules(): Promise<readonly ModuleDef[]>;
  listAccounts(): Promise<Account[]>;
  sessionUid(): string | null;
  readStructure(): Promise<unknown>;
  deviceLabel(): Promise<string>;
  counts(): Promise<Record<string, number>>;
}

export interface StartState {
  modules: readonly ModuleDef[];
  accounts: Account[];
  decision: StartDecision;
  structure: Structure;
  deviceLabel: string;
  counts: Record<string, number>;
}

export type StartOutcome = { ok: true; state: StartState } | { ok: false; message: string };

/** Failures carry their sentence as message when they come from our own code. */
export function failure_message(cause: unknown): string {
  if (cause instanceof Error && (cause.name === 'CoreError' || cause.name === 'StoreError')) {
    return cause.message;
  }
  return UNEXPECTED;
}

/** A read's value, or its failure thrown where the read is taken in turn. */
function settled<T>(read: PromiseSettledResult<T>): T {
  if (read.status === 'rejected') throw read.reason;
  return read.value;
}

export async function start_application(deps: StartDeps): Promise<StartOutcome> {
  try {
    const modules = await deps.loadModules();
    // The reads go out together (the counts read the most); a failure is still
    // reported in this order.
    // The label is a courtesy on the dashboard: never a reason not to start.
    const [accountsRead, structureRead, labelRead, countsRead] = await Promise.allSettled([
      deps.listAccounts(),
      deps.readStructure(),
      deps.deviceLabel().catch(() => ''),
      deps.counts(),
    ]);
    const accounts = settled(accountsRead);
    const decision = decide_start(accounts, deps.sessionUid());
    const structure = overlay_structure(settled(structureRead));
    const deviceLabel = settled(labelRead);
    const counts = settled(countsRead);
    return { ok: true, state: { modules, accounts, decision, structure, deviceLabel, counts } };
  } catch (cause) {
    console.error(cause);
    return { ok: false, message: failure_message(cause) };
  }
}
