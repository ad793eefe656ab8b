// The main application: header, sidebar or bottom bar, the current screen,
// the drawers and the unsaved-changes dialog.
import type { ComponentChildren } from 'preact';
import { TeamScreen } from '../team/team_screen';
import { BottomBar } from './bottom_bar';
import { ContextBar } from './context_bar';
import { Dashboard } from './dashboard';
import { Drawer } from './drawer';
import { GuardDialog } from './guard_dialog';
import { Header } from './header';
import { UpdatesScreen } from '../learning/updates_screen';
import { AboutScreen } from '../learning/about_screen';
import { HelpScreen } from '../learning/help_screen';
import { TrainingScreen } from '../learning/training_screen';
import { JournalScreen } from './journal_screen';
import { modules_drawer_sections, plus_drawer_sections, sidebar_entries, type MenuAction, type MenuContext } from './menus';
import { ModuleScreen } from './module_screen';
import type { NavState } from './navigation';
import { SCREENS } from './screens';
import { SettingsScreen } from './settings/settings_screen';
import type { ShellApi } from './shell_context';
import { Sidebar } from './sidebar';
import { DRAWER_MODULES_TITLE, DRAWER_PLUS_NAME, DRAWER_PLUS_TITLE, MENU_BUTTON_NAME, TRAINING_BANNER, TRAINING_LEAVE } from './texts';
import type { Theme } from './theme';
import type { Viewport } from './use_viewport';

export interface FrameProps {
  shell: ShellApi;
  nav: NavState;
  viewport: Viewport;
  theme: Theme;
  sidebarHidden: boolean;
  onMenuAction(action: MenuAction): void;
  onToggleDrawer(drawer: 'modules' | 'plus'): void;
  onCloseDrawers(): void;
  onToggleSidebar(): void;
  onTheme(): void;
  onLock(): void;
  /** Above the header: a collaborator's connection band. */
  banner?: ComponentChildren;
  onStay(): void;
  onLeave(): void;
}

function screenContent(nav: NavState): ComponentChildren {
  switch (nav.screen) {
    case 'module':
      return <ModuleScreen key={`${nav.moduleId}-${nav.arrival}`} moduleId={nav.moduleId} />;
    case 'parametres':
      return <SettingsScreen key={nav.arrival} />;
    case 'journal':
      return <JournalScreen key={nav.arrival} />;
    case 'equipe':
      return <TeamScreen key={nav.arrival} />;
    case 'mises_a_jour':
      return <UpdatesScreen key={nav.arrival} />;
    case 'formation':
      return <TrainingScreen key={nav.arrival} />;
    case 'aide':
      return <HelpScreen key={nav.arrival} />;
    case 'apropos':
      return <AboutScreen key={nav.arrival} />;
    default:
      return <Dashboard />;
  }
}

export function MainFrame(p: FrameProps) {
  const { shell, nav, viewport } = p;
  const info = SCREENS[nav.screen];
  const menu: MenuContext = {
    modules: shell.modules,
    access: { secondary: shell.secondary, perms: shell.perms },
    screen: nav.screen,
    moduleId: nav.moduleId,
    theme: p.theme,
    updateReminder: shell.updateReminder,
  };
  const narrow = viewport.layout === 'etroit';
  const showSidebar = !narrow && !(viewport.layout === 'large' && p.sidebarHidden);
  const showBottomBar =
    narrow &&
    info.barreBas &&
    (nav.screen !== 'module' || nav.moduleView === 'liste') &&
    !viewport.keyboardOpen;
  return (
    <div class={`app-frame layout-${viewport.layout}${showBottomBar ? ' has-bottom-bar' : ''}`}>
      {p.banner}
      {shell.training && (
        <div class="banner banner--training" role="status">
          <span>{TRAINING_BANNER}</span>
          <button type="button" class="button button--small" onClick={() => shell.setTraining(false)}>{TRAINING_LEAVE}</button>
        </div>
      )}
      <Header
        layout={viewport.layout}
        phone={viewport.phone}
        onDashboard={nav.screen === 'accueil'}
        theme={p.theme}
        identifiant={shell.account.identifiant}
        secondary={shell.secondary}
        canOpenSettings={shell.perms.peutGererParametres && !shell.secondary}
        sidebarHidden={p.sidebarHidden}
        modulesDrawerOpen={nav.modulesDrawer}
        onBack={shell.back}
        onMenu={() => p.onToggleDrawer('modules')}
        onToggleSidebar={p.onToggleSidebar}
        onTheme={p.onTheme}
        onSettings={() => shell.goToScreen('parametres')}
        onLock={p.onLock}
      />
      <div class="app-body">
        {showSidebar && (
          <Sidebar
            entries={sidebar_entries(menu, viewport.layout === 'moyen')}
            narrow={viewport.layout === 'moyen'}
            onChoose={p.onMenuAction}
          />
        )}
        <main class="app-main">
          {info.barreContexte && (
            <ContextBar
              title={info.titre}
              withHome={info.boutonAccueil}
              onBack={shell.back}
              onHome={() => shell.goToScreen('accueil', true)}
            />
          )}
          {screenContent(nav)}
        </main>
      </div>
      {showBottomBar && (
        <BottomBar
          modules={shell.modules}
          activeModuleId={nav.screen === 'module' ? nav.moduleId : null}
          plusOpen={nav.plusDrawer}
          onModule={shell.openModule}
          onPlus={() => p.onToggleDrawer('plus')}
        />
      )}
      {nav.modulesDrawer && (
        <Drawer
          name={MENU_BUTTON_NAME}
          title={DRAWER_MODULES_TITLE}
          side="gauche"
          sections={modules_drawer_sections(menu)}
          onChoose={p.onMenuAction}
          onClose={p.onCloseDrawers}
        />
      )}
      {nav.plusDrawer && (
        <Drawer
          name={DRAWER_PLUS_NAME}
          title={DRAWER_PLUS_TITLE}
          side="bas"
          sections={plus_drawer_sections(menu)}
          onChoose={p.onMenuAction}
          onClose={p.onCloseDrawers}
        />
      )}
      {nav.pending !== null && <GuardDialog onStay={p.onStay} onLeave={p.onLeave} />}
    </div>
  );
}
