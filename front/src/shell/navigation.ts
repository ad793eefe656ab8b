// Navigation state: the current screen and module, the history behind the
// Back action, the drawers and the unsaved-changes guard. Pure functions:
// the shell holds the state and reacts to arrivals (recount, reload).
import { may_open, type Access, type ScreenKey } from './screens';

/** The history keeps the last 40 locations. */
export const HISTORY_LIMIT = 40;

export interface Location {
  screen: ScreenKey;
  moduleId?: string;
}

export type ModuleView = 'liste' | 'fiche' | 'formulaire';

/** A navigation, as held back by the guard. */
export type NavTarget =
  | { kind: 'ecran'; screen: ScreenKey; reset: boolean }
  | { kind: 'module'; moduleId: string }
  | { kind: 'retour' }
  | { kind: 'formation'; on: boolean };

export interface NavState {
  screen: ScreenKey;
  moduleId: string;
  history: Location[];
  dirty: boolean;
  moduleView: ModuleView;
  /** A navigation waiting on "Modifications non enregistrées"; the dialog is open while set. */
  pending: NavTarget | null;
  modulesDrawer: boolean;
  plusDrawer: boolean;
  /** Grows at every arrival on a screen, so screens reload even on the same key. */
  arrival: number;
  /** Training mode: the module screens show and write training records only. */
  training: boolean;
}

export function initial_nav(): NavState {
  return {
    screen: 'accueil',
    moduleId: 'module1',
    history: [],
    dirty: false,
    moduleView: 'liste',
    pending: null,
    modulesDrawer: false,
    plusDrawer: false,
    arrival: 0,
    training: false,
  };
}

function current(state: NavState): Location {
  return state.screen === 'module' ? { screen: 'module', moduleId: state.moduleId } : { screen: state.screen };
}

function same(a: Location, b: Location): boolean {
  return a.screen === b.screen && (a.screen !== 'module' || a.moduleId === b.moduleId);
}

export function push_location(history: readonly Location[], from: Location, to: Location): Location[] {
  if (same(from, to)) return [...history];
  return [...history, from].slice(-HISTORY_LIMIT);
}

function arrive(state: NavState, location: Location, history: Location[]): NavState {
  return {
    ...state,
    screen: location.screen,
    moduleId: location.moduleId ?? state.moduleId,
    history,
    dirty: false,
    moduleView: 'liste',
    pending: null,
    modulesDrawer: false,
    plusDrawer: false,
    arrival: state.arrival + 1,
  };
}

function guarded(state: NavState): boolean {
  return state.screen === 'module' && state.dirty;
}

function hold(state: NavState, target: NavTarget): NavState {
  return { ...state, pending: target, modulesDrawer: false, plusDrawer: false };
}

function perform(state: NavState, target: NavTarget): NavState {
  switch (target.kind) {
    case 'ecran': {
      const to: Location = { screen: target.screen };
      const history =
        target.reset || target.screen === 'accueil' ? [] : push_location(state.history, current(state), to);
      return arrive(state, to, history);
    }
    case 'module': {
      const to: Location = { screen: 'module', moduleId: target.moduleId };
      return arrive(state, to, push_location(state.history, current(state), to));
    }
    case 'retour': {
      const last = state.history[state.history.length - 1];
      if (last !== undefined) return arrive(state, last, state.history.slice(0, -1));
      return state.screen === 'accueil' ? state : arrive(state, { screen: 'accueil' }, []);
    }
    case 'formation':
      // The module screen starts again on the other records; nothing is left to save.
      return { ...state, training: target.on, dirty: false, moduleView: 'liste' };
  }
}

/** Training mode on or off; an unsaved form asks first, as any navigation does. */
export function set_training(state: NavState, on: boolean): NavState {
  if (state.training === on) return state;
  const target: NavTarget = { kind: 'formation', on };
  return guarded(state) ? hold(state, target) : perform(state, target);
}

/** Refused silently when the screen is not open to this account or device. */
export function go_to_screen(state: NavState, key: ScreenKey, reset: boolean, access: Access): NavState {
  if (key === 'module' || !may_open(key, access)) return state;
  const target: NavTarget = { kind: 'ecran', screen: key, reset };
  return guarded(state) ? hold(state, target) : perform(state, target);
}

export function open_module(state: NavState, moduleId: string): NavState {
  const target: NavTarget = { kind: 'module', moduleId };
  return guarded(state) ? hold(state, target) : perform(state, target);
}

/**
 * The Back action. `screenAccepts` lets the current screen close a dialog,
 * viewer or sub-view of its own first; it answers whether it did.
 */
export function back(state: NavState, screenAccepts: () => boolean = () => false): NavState {
  if (state.pending !== null) return { ...state, pending: null };
  if (state.modulesDrawer || state.plusDrawer) return close_drawers(state);
  if (screenAccepts()) return state;
  if (state.history.length === 0 && state.screen === 'accueil') return state;
  const target: NavTarget = { kind: 'retour' };
  return guarded(state) ? hold(state, target) : perform(state, target);
}

/** "Continuer la saisie": stay on the form. */
export function continue_editing(state: NavState): NavState {
  return { ...state, pending: null };
}

/** "Quitter sans enregistrer": drop the changes and go where the user asked. */
export function leave_without_saving(state: NavState): NavState {
  if (state.pending === null) return state;
  return perform({ ...state, dirty: false, pending: null }, state.pending);
}

export function set_dirty(state: NavState, dirty: boolean): NavState {
  return state.dirty === dirty ? state : { ...state, dirty };
}

export function set_module_view(state: NavState, view: ModuleView): NavState {
  return state.moduleView === view ? state : { ...state, moduleView: view };
}

export function close_drawers(state: NavState): NavState {
  return state.modulesDrawer || state.plusDrawer ? { ...state, modulesDrawer: false, plusDrawer: false } : state;
}

/** The menu buttons open one drawer and close the other. */
export function toggle_drawer(state: NavState, drawer: 'modules' | 'plus'): NavState {
  return drawer === 'modules'
    ? { ...state, modulesDrawer: !state.modulesDrawer, plusDrawer: false }
    : { ...state, plusDrawer: !state.plusDrawer, modulesDrawer: false };
}
