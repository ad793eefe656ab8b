import { describe, expect, it } from 'vitest';
import { permissions_for_role } from '../accounts/roles';
import { loadCore, type ModuleDef } from '../core';
import { modules_drawer_sections, plus_drawer_sections, sidebar_entries, type MenuContext } from './menus';

// The permission table lives in the rules core.
await loadCore();

const modules = [1, 2, 3, 4, 5].map(
  (n) => ({ id: `module${n}`, nom: `Registre ${n}`, nomCourt: n === 2 ? '' : `R${n}`, icone: `i${n}` }) as ModuleDef,
);

function ctx(role: string, change: Partial<MenuContext> = {}): MenuContext {
  return {
    modules,
    access: { secondary: false, perms: permissions_for_role(role) },
    screen: 'accueil',
    moduleId: 'module1',
    theme: 'clair',
    updateReminder: false,
    ...change,
  };
}

const labels = (sections: { title: string; entries: { label: string }[] }[]) =>
  sections.map((s) => [s.title, s.entries.map((e) => e.label)]);

describe('menus', () => {
  it('gives the owner the sidebar with short names when narrow', () => {
    expect(sidebar_entries(ctx('proprietaire'), true).map((e) => e.label)).toEqual([
      'Accueil', 'R1', 'Registre 2', 'R3', 'R4', 'R5', 'Équipe', 'Audit', 'Formation', 'Aide', 'MAJ', 'À propos',
    ]);
    expect(sidebar_entries(ctx('proprietaire'), false).at(-2)?.label).toBe('Mises à jour');
  });

  it('gives the owner the full modules drawer', () => {
    expect(labels(modules_drawer_sections(ctx('proprietaire')))).toEqual([
      ['Navigation', ['Tableau de bord']],
      ['Modules métier', ['Registre 1', 'Registre 2', 'Registre 3', 'Registre 4', 'Registre 5']],
      ['Compte, Outils & Administration', ['Paramètres', 'Équipe & Wi-Fi', 'Mises à jour & Nouveautés', 'Journal SHA-256', 'Formation', 'Aide interactive', 'À propos']],
      ['Session & Affichage', ['Mode sombre', 'Verrouiller la session']],
    ]);
  });

  it("offers a collaborator's device neither the team, journal, settings nor updates, and a Wi-Fi sign-out", () => {
    const phone = ctx('gestionnaire', { access: { secondary: true, perms: permissions_for_role('gestionnaire') } });
    // Training, help and about are everyone's; the other tools are the principal's.
    expect(labels(modules_drawer_sections(phone)).slice(2)).toEqual([
      ['Compte, Outils & Administration', ['Formation', 'Aide interactive', 'À propos']],
      ['Session & Affichage', ['Mode sombre', 'Déconnexion Wi-Fi']],
    ]);
    expect(plus_drawer_sections(phone).at(-1)?.entries.map((e) => e.label)).toEqual(['Mode sombre', 'Déconnexion Wi-Fi']);
    expect(sidebar_entries(phone, false).map((e) => e.label)).toEqual(['Accueil', ...modules.map((m) => m.nom), 'Formation', 'Aide', 'À propos']);
  });

  it('puts modules 4 and 5 and the tools in the "Plus" drawer', () => {
    expect(labels(plus_drawer_sections(ctx('proprietaire', { theme: 'sombre' })))).toEqual([
      ['Autres modules', ['Registre 4', 'Registre 5']],
      ['Compte, Outils & Administration', ['Tableau de bord', 'Paramètres', 'Équipe & Wi-Fi', 'Mises à jour & Nouveautés', 'Audit SHA-256', 'Formation', 'Aide', 'À propos']],
      ['Affichage & Session', ['Mode clair', 'Verrouiller']],
    ]);
  });

  it.each([
    ['gestionnaire', ['Tableau de bord', 'Mises à jour & Nouveautés', 'Audit SHA-256', 'Formation', 'Aide', 'À propos']],
    ['operateur', ['Tableau de bord', 'Mises à jour & Nouveautés', 'Formation', 'Aide', 'À propos']],
    ['lecteur', ['Tableau de bord', 'Mises à jour & Nouveautés', 'Formation', 'Aide', 'À propos']],
  ])('offers a %s only the screens of the role', (role, tools) => {
    const plus = plus_drawer_sections(ctx(role));
    expect(plus[1]?.entries.map((e) => e.label)).toEqual(tools);
    const audit = role === 'gestionnaire';
    expect(sidebar_entries(ctx(role), false).some((e) => e.label === 'Audit')).toBe(audit);
    const drawer = modules_drawer_sections(ctx(role)).flatMap((s) => s.entries.map((e) => e.label));
    expect(drawer.includes('Journal SHA-256')).toBe(audit);
    expect(drawer.includes('Paramètres')).toBe(false);
    expect(drawer.includes('Équipe & Wi-Fi')).toBe(false);
    expect(sidebar_entries(ctx(role), false).some((e) => e.label === 'Équipe')).toBe(false);
  });

  it('never offers the team, audit or settings screens on a secondary device', () => {
    const phone = ctx('proprietaire', { access: { secondary: true, perms: permissions_for_role('proprietaire') } });
    const all = [
      ...sidebar_entries(phone, false),
      ...modules_drawer_sections(phone).flatMap((s) => s.entries),
      ...plus_drawer_sections(phone).flatMap((s) => s.entries),
    ].map((e) => e.key);
    expect(all.filter((k) => ['equipe', 'journal', 'parametres'].includes(k))).toEqual([]);
    // Training, help and about are everyone's, on every device.
    expect(all.filter((k) => ['formation', 'aide', 'apropos'].includes(k))).toHaveLength(9);
  });

  it('marks the current module active in every menu', () => {
    const here = ctx('proprietaire', { screen: 'module', moduleId: 'module4' });
    const active = [
      ...sidebar_entries(here, false),
      ...modules_drawer_sections(here).flatMap((s) => s.entries),
      ...plus_drawer_sections(here).flatMap((s) => s.entries),
    ].filter((e) => e.active);
    expect(active.map((e) => e.key)).toEqual(['module4', 'module4', 'module4']);
  });

  it('follows the updates entries with the reminder dot while a check is due', () => {
    const due = ctx('proprietaire', { updateReminder: true });
    const entries = [
      ...sidebar_entries(due, false),
      ...modules_drawer_sections(due).flatMap((s) => s.entries),
      ...plus_drawer_sections(due).flatMap((s) => s.entries),
    ];
    expect(entries.filter((e) => e.dot).map((e) => e.key)).toEqual(['mises_a_jour', 'mises_a_jour', 'mises_a_jour']);
    expect(sidebar_entries(ctx('proprietaire'), false).some((e) => e.dot)).toBe(false);
  });

  it('never offers the updates screen on a secondary device', () => {
    const phone = ctx('proprietaire', { access: { secondary: true, perms: permissions_for_role('proprietaire') } });
    const keys = [
      ...sidebar_entries(phone, false),
      ...modules_drawer_sections(phone).flatMap((s) => s.entries),
      ...plus_drawer_sections(phone).flatMap((s) => s.entries),
    ].map((e) => e.key);
    expect(keys).not.toContain('mises_a_jour');
  });
});
