import { describe, expect, it } from 'vitest';
import { permissions_for_role } from '../accounts/roles';
import { loadCore, type ModuleDef } from '../core';
import { modules_drawer_sections, plus_drawer_sections, sidebar_entries, type MenuContext } from './menus';

// The permission table lives in the rules core.
await loadCore();

const modules = [1, 2, 3, 4, 5].map(
  (n) => ({ id: `module${n}`, nom: `Registre ${n}`, nomCourt: n === 2 ? '' : `R${n}`, icone: `i${n}` }) as ModuleDef,
);
const names = modules.map((m) => m.nom);

function ctx(role: string, secondary = false, change: Partial<MenuContext> = {}): MenuContext {
  return {
    modules,
    access: { secondary, perms: permissions_for_role(role) },
    screen: 'accueil',
    moduleId: 'module1',
    theme: 'clair',
    updateReminder: false,
    ...change,
  };
}

const labels = (sections: { title: string; entries: { label: string }[] }[]) =>
  sections.map((s) => [s.title, s.entries.map((e) => e.label)]);

const everyEntry = (c: MenuContext) => [
  ...sidebar_entries(c, false),
  ...modules_drawer_sections(c).flatMap((s) => s.entries),
  ...plus_drawer_sections(c).flatMap((s) => s.entries),
];

// Each row: the account's role and device, then what each menu offers in its tools.
const byAccount: [string, boolean, string[], string[], string[]][] = [
  [
    'proprietaire', false,
    ['Équipe', 'Audit', 'Formation', 'Aide', 'Mises à jour', 'À propos'],
    ['Paramètres', 'Mises à jour & Nouveautés', 'Équipe & Wi-Fi', 'Journal SHA-256', 'Formation', 'Aide interactive', 'À propos'],
    ['Tableau de bord', 'Paramètres', 'Mises à jour & Nouveautés', 'Équipe & Wi-Fi', 'Audit SHA-256', 'Formation', 'Aide', 'À propos'],
  ],
  [
    'gestionnaire', false,
    ['Audit', 'Formation', 'Aide', 'Mises à jour', 'À propos'],
    ['Mises à jour & Nouveautés', 'Journal SHA-256', 'Formation', 'Aide interactive', 'À propos'],
    ['Tableau de bord', 'Mises à jour & Nouveautés', 'Audit SHA-256', 'Formation', 'Aide', 'À propos'],
  ],
  [
    'operateur', false,
    ['Formation', 'Aide', 'Mises à jour', 'À propos'],
    ['Mises à jour & Nouveautés', 'Formation', 'Aide interactive', 'À propos'],
    ['Tableau de bord', 'Mises à jour & Nouveautés', 'Formation', 'Aide', 'À propos'],
  ],
  [
    'lecteur', false,
    ['Formation', 'Aide', 'Mises à jour', 'À propos'],
    ['Mises à jour & Nouveautés', 'Formation', 'Aide interactive', 'À propos'],
    ['Tableau de bord', 'Mises à jour & Nouveautés', 'Formation', 'Aide', 'À propos'],
  ],
  // A collaborator's device: neither team, journal, settings nor updates, whatever the role.
  ...(['proprietaire', 'gestionnaire', 'lecteur'].map((role) => [
    role, true,
    ['Formation', 'Aide', 'À propos'],
    ['Formation', 'Aide interactive', 'À propos'],
    ['Tableau de bord', 'Formation', 'Aide', 'À propos'],
  ]) as [string, boolean, string[], string[], string[]][]),
];

describe('menus', () => {
  it.each(byAccount)('offers a %s (secondary device: %s) the screens of the role and device', (role, secondary, sidebar, drawer, plus) => {
    const c = ctx(role, secondary);
    expect(sidebar_entries(c, false).map((e) => e.label)).toEqual(['Accueil', ...names, ...sidebar]);
    expect(labels(modules_drawer_sections(c))).toEqual([
      ['Navigation', ['Tableau de bord']],
      ['Modules métier', names],
      ['Compte, Outils & Administration', drawer],
      ['Session & Affichage', ['Mode sombre', secondary ? 'Déconnexion Wi-Fi' : 'Verrouiller la session']],
    ]);
    expect(labels(plus_drawer_sections(c))).toEqual([
      ['Autres modules', ['Registre 4', 'Registre 5']],
      ['Compte, Outils & Administration', plus],
      ['Affichage & Session', ['Mode sombre', secondary ? 'Déconnexion Wi-Fi' : 'Verrouiller']],
    ]);
  });

  it('gives the sidebar short names when narrow', () => {
    expect(sidebar_entries(ctx('proprietaire'), true).map((e) => e.label)).toEqual([
      'Accueil', 'R1', 'Registre 2', 'R3', 'R4', 'R5', 'Équipe', 'Audit', 'Formation', 'Aide', 'MAJ', 'À propos',
    ]);
  });

  it('names the theme to switch to', () => {
    const dark = ctx('proprietaire', false, { theme: 'sombre' });
    expect(modules_drawer_sections(dark).at(-1)?.entries[0]?.label).toBe('Mode clair');
    expect(plus_drawer_sections(dark).at(-1)?.entries[0]?.label).toBe('Mode clair');
  });

  it('marks the current module active in every menu', () => {
    const here = ctx('proprietaire', false, { screen: 'module', moduleId: 'module4' });
    expect(everyEntry(here).filter((e) => e.active).map((e) => e.key)).toEqual(['module4', 'module4', 'module4']);
  });

  it('follows the updates entries with the reminder dot while a check is due', () => {
    expect(everyEntry(ctx('proprietaire', false, { updateReminder: true })).filter((e) => e.dot).map((e) => e.key)).toEqual([
      'mises_a_jour', 'mises_a_jour', 'mises_a_jour',
    ]);
    expect(everyEntry(ctx('proprietaire')).some((e) => e.dot)).toBe(false);
  });
});
