// The entries of the sidebar and of the two drawers. Entries lead only to
// screens this account may open on this device, and that exist.
import type { ModuleDef } from '../core';
import type { ScreenKey } from './screens';
import { may_open, type Access } from './screens';
import type { Theme } from './theme';
import {
  ABOUT,
  AUDIT,
  ENTRY_HELP,
  HELP,
  TRAINING,
  ENTRY_AUDIT,
  ENTRY_DARK,
  ENTRY_DASHBOARD,
  ENTRY_JOURNAL,
  ENTRY_LIGHT,
  ENTRY_DISCONNECT,
  ENTRY_LOCK,
  ENTRY_LOCK_SHORT,
  ENTRY_SETTINGS,
  ENTRY_TEAM,
  ENTRY_UPDATES,
  HOME,
  SECTION_DISPLAY_SESSION,
  SECTION_MODULES,
  SECTION_NAVIGATION,
  SECTION_OTHER_MODULES,
  SECTION_SESSION,
  SECTION_TOOLS,
  TEAM,
  UPDATES,
  UPDATES_SHORT,
} from './texts';

export type MenuAction =
  | { kind: 'ecran'; screen: ScreenKey; reset: boolean }
  | { kind: 'module'; moduleId: string }
  | { kind: 'theme' }
  | { kind: 'verrouiller' };

export interface MenuEntry {
  key: string;
  label: string;
  icon: string;
  action: MenuAction;
  active: boolean;
  /** The update reminder dot follows the label. */
  dot?: boolean;
}

export interface MenuSection {
  title: string;
  entries: MenuEntry[];
}

export interface MenuContext {
  modules: readonly ModuleDef[];
  access: Access;
  screen: ScreenKey;
  moduleId: string;
  theme: Theme;
  updateReminder: boolean;
}

function screenEntry(ctx: MenuContext, screen: ScreenKey, label: string, icon: string): MenuEntry[] {
  if (!may_open(screen, ctx.access)) return [];
  const reset = screen === 'accueil';
  return [{ key: screen, label, icon, action: { kind: 'ecran', screen, reset }, active: ctx.screen === screen }];
}

function updatesEntry(ctx: MenuContext, label: string): MenuEntry[] {
  return screenEntry(ctx, 'mises_a_jour', label, 'rafraichir').map((e) => ({ ...e, dot: ctx.updateReminder }));
}

/** Training, help and about close every menu's list of tools. */
function learningEntries(ctx: MenuContext, helpLabel: string, updates: MenuEntry[] = []): MenuEntry[] {
  return [
    ...screenEntry(ctx, 'formation', TRAINING, 'formation'),
    ...screenEntry(ctx, 'aide', helpLabel, 'aide'),
    ...updates,
    ...screenEntry(ctx, 'apropos', ABOUT, 'info'),
  ];
}

function moduleEntry(ctx: MenuContext, m: ModuleDef, short: boolean): MenuEntry {
  return {
    key: m.id,
    label: short ? m.nomCourt || m.nom : m.nom,
    icon: m.icone,
    action: { kind: 'module', moduleId: m.id },
    active: ctx.screen === 'module' && ctx.moduleId === m.id,
  };
}

function themeEntry(ctx: MenuContext): MenuEntry {
  const dark = ctx.theme === 'clair';
  return {
    key: 'theme',
    label: dark ? ENTRY_DARK : ENTRY_LIGHT,
    icon: dark ? 'mode-sombre' : 'mode-clair',
    action: { kind: 'theme' },
    active: false,
  };
}

function lockEntry(label: string): MenuEntry {
  return { key: 'verrouiller', label, icon: 'cadenas', action: { kind: 'verrouiller' }, active: false };
}

/** The sidebar: full names from 1024 px, short ones below. */
export function sidebar_entries(ctx: MenuContext, short: boolean): MenuEntry[] {
  return [
    ...screenEntry(ctx, 'accueil', HOME, 'accueil'),
    ...ctx.modules.map((m) => moduleEntry(ctx, m, short)),
    ...screenEntry(ctx, 'equipe', TEAM, 'equipe'),
    ...screenEntry(ctx, 'journal', AUDIT, 'journal'),
    ...learningEntries(ctx, HELP, updatesEntry(ctx, short ? UPDATES_SHORT : UPDATES)),
  ];
}

/** The modules drawer, "Menu principal". */
export function modules_drawer_sections(ctx: MenuContext): MenuSection[] {
  return [
    { title: SECTION_NAVIGATION, entries: screenEntry(ctx, 'accueil', ENTRY_DASHBOARD, 'accueil') },
    { title: SECTION_MODULES, entries: ctx.modules.map((m) => moduleEntry(ctx, m, false)) },
    {
      title: SECTION_TOOLS,
      entries: [
        ...screenEntry(ctx, 'parametres', ENTRY_SETTINGS, 'parametres'),
        ...updatesEntry(ctx, ENTRY_UPDATES),
        ...screenEntry(ctx, 'equipe', ENTRY_TEAM, 'equipe'),
        ...screenEntry(ctx, 'journal', ENTRY_JOURNAL, 'journal'),
        ...learningEntries(ctx, ENTRY_HELP),
      ],
    },
    { title: SECTION_SESSION, entries: [themeEntry(ctx), lockEntry(ctx.access.secondary ? ENTRY_DISCONNECT : ENTRY_LOCK)] },
  ].filter((s) => s.entries.length > 0);
}

/** The "Plus" drawer of phones: the modules the bottom bar has no room for, then the tools. */
export function plus_drawer_sections(ctx: MenuContext): MenuSection[] {
  return [
    { title: SECTION_OTHER_MODULES, entries: ctx.modules.slice(3).map((m) => moduleEntry(ctx, m, false)) },
    {
      title: SECTION_TOOLS,
      entries: [
        ...screenEntry(ctx, 'accueil', ENTRY_DASHBOARD, 'accueil'),
        ...screenEntry(ctx, 'parametres', ENTRY_SETTINGS, 'parametres'),
        ...updatesEntry(ctx, ENTRY_UPDATES),
        ...screenEntry(ctx, 'equipe', ENTRY_TEAM, 'equipe'),
        ...screenEntry(ctx, 'journal', ENTRY_AUDIT, 'journal'),
        ...learningEntries(ctx, HELP),
      ],
    },
    { title: SECTION_DISPLAY_SESSION, entries: [themeEntry(ctx), lockEntry(ctx.access.secondary ? ENTRY_DISCONNECT : ENTRY_LOCK_SHORT)] },
  ].filter((s) => s.entries.length > 0);
}
