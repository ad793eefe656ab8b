import { describe, expect, it } from 'vitest';
import { permissions_for_role } from '../accounts/roles';
import { loadCore } from '../core';
import {
  back,
  continue_editing,
  go_to_screen,
  HISTORY_LIMIT,
  initial_nav,
  leave_without_saving,
  open_module,
  set_dirty,
  set_training,
  toggle_drawer,
  type NavState,
} from './navigation';
import type { Access } from './screens';

// The permission table lives in the rules core.
await loadCore();

const owner: Access = { secondary: false, perms: permissions_for_role('proprietaire') };
const operator: Access = { secondary: false, perms: permissions_for_role('operateur') };
const manager: Access = { secondary: false, perms: permissions_for_role('gestionnaire') };
const ownerOnPhone: Access = { secondary: true, perms: permissions_for_role('proprietaire') };

function where(state: NavState): string {
  return state.screen === 'module' ? state.moduleId : state.screen;
}

type Step = string; // "module3", "journal", "parametres", "accueil", "<" for Back

function walk(steps: Step[], access = owner, start = initial_nav()): NavState {
  return steps.reduce((state, step) => {
    if (step === '<') return back(state);
    if (step.startsWith('module')) return open_module(state, step);
    return go_to_screen(state, step as 'journal', false, access);
  }, start);
}

describe('history and Back', () => {
  it.each<[string, Step[], string, number]>([
    ['back three times from the journal', ['module2', 'module3', 'journal', '<'], 'module3', 2],
    ['...then module 2', ['module2', 'module3', 'journal', '<', '<'], 'module2', 1],
    ['...then the dashboard', ['module2', 'module3', 'journal', '<', '<', '<'], 'accueil', 0],
    ['back on the dashboard does nothing', ['<', '<'], 'accueil', 0],
    ['the same module twice is one step', ['module2', 'module2', 'module2'], 'module2', 1],
    ['the dashboard empties the history', ['module2', 'journal', 'accueil'], 'accueil', 0],
    ['back with no history leaves for the dashboard', ['<'], 'accueil', 0],
  ])('%s', (_, steps, screen, depth) => {
    const state = walk(steps);
    expect([where(state), state.history.length]).toEqual([screen, depth]);
  });

  it(`keeps the last ${HISTORY_LIMIT} locations`, () => {
    const steps = Array.from({ length: 41 }, (_, i) => (i % 2 === 0 ? 'journal' : `module${(i % 5) + 1}`));
    const state = walk(['module1', ...steps]);
    expect(state.history).toHaveLength(40);
    // The oldest were dropped: the first kept entry is the 3rd location visited.
    expect(state.history[0]).toEqual({ screen: 'journal' });
  });

  it('clears the history when asked to reset', () => {
    const state = go_to_screen(walk(['module2', 'module3']), 'journal', true, owner);
    expect([where(state), state.history]).toEqual(['journal', []]);
    expect(where(back(state))).toBe('accueil');
  });

  it('counts every arrival, also on the same screen', () => {
    const first = walk(['journal']);
    const again = go_to_screen(first, 'journal', false, owner);
    expect(again.arrival).toBe(first.arrival + 1);
    expect(again.history).toEqual(first.history);
  });

  it('closes an open drawer before going anywhere', () => {
    const open = toggle_drawer(walk(['module2', 'module3']), 'plus');
    const closed = back(open);
    expect([where(closed), closed.plusDrawer, closed.modulesDrawer]).toEqual(['module3', false, false]);
  });

  it('lets the module screen handle Back first', () => {
    const state = walk(['module2', 'module3']);
    expect(back(state, () => true)).toBe(state);
    expect(where(back(state, () => false))).toBe('module2');
  });
});

describe('drawers', () => {
  it('opens one drawer and closes the other', () => {
    const modules = toggle_drawer(initial_nav(), 'modules');
    const plus = toggle_drawer(modules, 'plus');
    expect([plus.modulesDrawer, plus.plusDrawer]).toEqual([false, true]);
    expect(toggle_drawer(plus, 'plus').plusDrawer).toBe(false);
  });

  it('closes both on arrival', () => {
    const state = open_module(toggle_drawer(initial_nav(), 'modules'), 'module4');
    expect([state.modulesDrawer, state.plusDrawer]).toEqual([false, false]);
  });
});

describe('permissions', () => {
  it.each<[string, string, boolean, Access]>([
    ['owner', 'journal', true, owner],
    ['owner', 'parametres', true, owner],
    ['manager', 'journal', true, manager],
    ['manager', 'parametres', false, manager],
    ['operator', 'journal', false, operator],
    ['operator', 'parametres', false, operator],
    ['owner on a secondary device', 'journal', false, ownerOnPhone],
    ['owner', 'equipe', true, owner],
    ['manager', 'equipe', false, manager],
    ['operator', 'equipe', false, operator],
    ['owner on a secondary device', 'equipe', false, ownerOnPhone],
    ['owner on a secondary device', 'parametres', false, ownerOnPhone],
    ['operator', 'formation', true, operator],
    ['owner on a secondary device', 'aide', true, ownerOnPhone],
    ['owner on a secondary device', 'apropos', true, ownerOnPhone],
  ])('%s → %s: %s', (_, screen, allowed, access) => {
    const start = walk(['module2']);
    const state = go_to_screen(start, screen as 'journal', false, access);
    expect(state === start).toBe(!allowed);
    if (allowed) expect(where(state)).toBe(screen);
  });
});

describe('unsaved-changes guard', () => {
  const editing = set_dirty(walk(['module2']), true);

  it.each<[string, (s: NavState) => NavState]>([
    ['another module', (s) => open_module(s, 'module3')],
    ['another screen', (s) => go_to_screen(s, 'journal', false, owner)],
    ['the dashboard', (s) => go_to_screen(s, 'accueil', true, owner)],
  ])('holds %s and asks first', (_, navigate) => {
    const held = navigate(toggle_drawer(editing, 'modules'));
    expect([where(held), held.dirty, held.modulesDrawer, held.pending !== null]).toEqual([
      'module2',
      true,
      false,
      true,
    ]);
  });

  it('holds Back once the drawers are closed', () => {
    const held = back(editing);
    expect([where(held), held.pending]).toEqual(['module2', { kind: 'retour' }]);
    expect(where(leave_without_saving(held))).toBe('accueil');
  });

  it('"Continuer la saisie" stays on the form', () => {
    const held = open_module(editing, 'module3');
    const kept = continue_editing(held);
    expect([where(kept), kept.dirty, kept.pending]).toEqual(['module2', true, null]);
  });

  it('"Quitter sans enregistrer" goes where the user asked', () => {
    const left = leave_without_saving(open_module(editing, 'module3'));
    expect([where(left), left.dirty, left.pending, left.history.length]).toEqual(['module3', false, null, 2]);
  });

  it('Back closes the dialog before anything else', () => {
    const held = open_module(editing, 'module3');
    const closed = back(held);
    expect([where(closed), closed.pending, closed.dirty]).toEqual(['module2', null, true]);
  });

  it('asks before training mode changes under an unsaved form, then switches on "Quitter sans enregistrer"', () => {
    const held = set_training({ ...editing, training: true }, false);
    expect([held.training, held.pending]).toEqual([true, { kind: 'formation', on: false }]);
    const left = leave_without_saving(held);
    expect([where(left), left.training, left.dirty, left.pending]).toEqual(['module2', false, false, null]);
    expect(set_training(walk(['module2']), true).training).toBe(true);
  });

  it('does not guard a refused screen', () => {
    expect(go_to_screen(editing, 'journal', false, operator)).toBe(editing);
  });

  it('guards only the module screen', () => {
    const dirtyJournal = set_dirty(walk(['journal']), true);
    expect(where(open_module(dirtyJournal, 'module1'))).toBe('module1');
  });
});
