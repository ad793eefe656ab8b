// The application: start-up, then the set-up, the lock screen or the main
// frame; the session (sign-in, locks), the theme, the display preferences
// and the navigation state live here and reach the screens through the shell.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { account_view, list_accounts, type Account, type Structure } from '../accounts/account_store';
import { SECONDARY_LIMIT_MS, type ExpiryCause } from '../accounts/inactivity';
import { LockScreen } from '../accounts/lock_screen';
import { permissions_for_role, role_label } from '../accounts/roles';
import { SESSION_UID_KEY } from '../accounts/session';
import { SetupScreen } from '../accounts/setup_screen';
import { LOCK_BACKGROUND, LOCK_INACTIVITY, LOCK_MANUAL } from '../accounts/texts';
import { catalogue, loadCore, type ModuleDef } from '../core';
import { acknowledge_post_update, post_update_card_version } from '../learning/post_update';
import { REMINDER_EVERY_MS, update_reminder_due } from '../learning/reminder';
import { RUNNING_VERSION } from '../learning/update_service';
import { now_ms } from '../store/clock';
import { openStore } from '../store/db';
import { TeamHost } from '../team/team_host';
import { useTeamCadence } from '../team/use_team_cadence';
import { ConnectionBanner } from '../team/secondary/connection_banner';
import { UnsyncedList } from '../team/secondary/unsynced_list';
import { detect_secondary, page_facts } from '../team/secondary/detect_secondary';
import { JoinScreen } from '../team/secondary/join_screen';
import { start_secondary, type SecondaryRuntime } from '../team/secondary/start_secondary';
import { TeamApi } from '../team/secondary/team_api';
import { INACTIVE, INACTIVE_HIDDEN, SIGNED_OUT } from '../team/secondary/texts';
import { useClientState, useSecondaryCycle } from '../team/secondary/use_secondary';
import { count_tables } from '../workspace/record_source';
import { read_parametre } from '../store/parametres';
import { count_module_records } from '../store/records';
import { device_label } from './device_label';
import { PlainHeader } from './header';
import { MainFrame } from './main_frame';
import type { MenuAction } from './menus';
import {
  back,
  close_drawers,
  continue_editing,
  go_to_screen,
  initial_nav,
  leave_without_saving,
  open_module,
  set_dirty,
  set_module_view,
  set_training,
  toggle_drawer,
  type ModuleView,
  type NavState,
} from './navigation';
import { devicePrefs, launchValues } from './prefs';
import type { ScreenKey } from './screens';
import { apply_form_display, read_form_display } from './settings/form_display';
import { default_structure } from './settings/structure';
import { ShellContext, type DraftEdit, type ShellApi } from './shell_context';
import { failure_message, start_application } from './startup';
import { LOADING, RETRY } from './texts';
import { apply_theme, other_theme, read_theme, save_theme, type Theme } from './theme';
import { useHistoryBack } from './use_back_guard';
import { clear_conflicts, conflict_queue } from '../exchange/conflict_queue';
import { add_conflicts } from '../exchange/conflict_queue';
import { ConflictWindow } from '../exchange/conflict_window';
import { useInactivityLock } from './use_inactivity';
import { useViewport } from './use_viewport';

type Phase = { etat: 'chargement' } | { etat: 'erreur'; message: string } | { etat: 'pret' };

async function loadModules(): Promise<readonly ModuleDef[]> {
  await loadCore();
  await openStore();
  return catalogue();
}

/** A collaborator's device keeps module data on the desktop; the store only serves training. */
async function loadSecondaryModules(): Promise<readonly ModuleDef[]> {
  await loadCore();
  await openStore().catch((cause: unknown) => console.error(cause));
  return catalogue();
}

export function App() {
  const viewport = useViewport();
  const [phase, setPhase] = useState<Phase>({ etat: 'chargement' });
  const [modules, setModules] = useState<readonly ModuleDef[]>([]);
  const [accounts, setAccounts] = useState<Account[]>([]);
  const [localAccount, setAccount] = useState<Account | null>(null);
  // Set when this page is a collaborator's device joined to the desktop.
  const [runtime, setRuntime] = useState<SecondaryRuntime | null>(null);
  const remote = useClientState(runtime?.client ?? null);
  const secondary = runtime !== null;
  const account = secondary ? (remote?.account ?? null) : localAccount;
  const [locked, setLocked] = useState(false);
  const [lockReason, setLockReason] = useState('');
  const [structure, setStructure] = useState<Structure>(default_structure);
  const [counts, setCounts] = useState<Record<string, number>>({});
  const [deviceLabel, setDeviceLabel] = useState('');
  const [theme, setTheme] = useState<Theme>(() => read_theme());
  const [nav, setNav] = useState<NavState>(initial_nav);
  const [sidebarHidden, setSidebarHidden] = useState(false);
  const [updateReminder, setUpdateReminder] = useState(false);
  const [postUpdateVersion, setPostUpdateVersion] = useState<string | null>(null);
  const screenBack = useRef<(() => boolean) | null>(null);
  const [dataVersion, setDataVersion] = useState(0);
  // A collaborator's refused draft on its way to its module's form.
  const [draftEdit, setDraftEdit] = useState<DraftEdit | null>(null);

  const accountId = account?.id;
  // Screens get the account without its salt and hashes.
  const shownAccount = useMemo(() => (account === null ? null : account_view(account)), [account]);
  const perms = useMemo(() => permissions_for_role(account?.role), [account?.role]);
  const access = useMemo(() => ({ secondary, perms }), [secondary, perms]);

  // Start-up, once, and again after "Réessayer" (another window closed, space freed).
  const [attempt, setAttempt] = useState(0);
  useEffect(() => {
    void (async () => {
      const api = new TeamApi();
      const found = await detect_secondary(page_facts(), () => api.info());
      if (found.secondary) {
        try {
          const mods = await loadSecondaryModules();
          setRuntime(await start_secondary(api, found, mods));
          setModules(mods);
          setPhase({ etat: 'pret' });
        } catch (cause) {
          console.error(cause);
          setPhase({ etat: 'erreur', message: failure_message(cause) });
        }
        return;
      }
      startPrincipal();
    })();
  }, [attempt]);

  const startPrincipal = () => {
    void start_application({
      loadModules,
      listAccounts: list_accounts,
      sessionUid: () => launchValues.getItem(SESSION_UID_KEY),
      readStructure: () => read_parametre<unknown>('structure'),
      deviceLabel: () => device_label(),
      counts: count_module_records,
    }).then((outcome) => {
      if (!outcome.ok) return setPhase({ etat: 'erreur', message: outcome.message });
      const s = outcome.state;
      setModules(s.modules);
      setAccounts(s.accounts);
      setStructure(s.structure);
      setDeviceLabel(s.deviceLabel);
      setCounts(s.counts);
      setPostUpdateVersion(post_update_card_version(devicePrefs, RUNNING_VERSION));
      if (s.decision.etat !== 'installation') {
        setAccount(s.decision.compte);
        setLocked(s.decision.etat === 'verrouille');
        setLockReason(s.decision.etat === 'verrouille' ? s.decision.raison : '');
      }
      setPhase({ etat: 'pret' });
      void team.load_status();
    });
  };

  // The update reminder, at start-up and once a minute after, on the principal
  // device only: a collaborator's device never reads nor writes it.
  const ready = phase.etat === 'pret';
  useEffect(() => {
    if (!ready || secondary) return;
    const evaluate = () => setUpdateReminder(update_reminder_due(devicePrefs, now_ms()));
    evaluate();
    const timer = setInterval(evaluate, REMINDER_EVERY_MS);
    return () => clearInterval(timer);
  }, [ready, secondary]);

  // The account's own theme when the account changes; the device-wide choice still wins.
  useEffect(() => {
    if (accountId !== undefined) setTheme(read_theme(accountId));
  }, [accountId]);

  useEffect(() => {
    apply_theme(theme);
    save_theme(theme, accountId);
  }, [theme, accountId, locked]);

  // Form display for this account and this presentation.
  useEffect(() => {
    const env = { phone: viewport.phone, prefs: devicePrefs, root: document.documentElement };
    apply_form_display(read_form_display(accountId, env), accountId, env);
  }, [accountId, viewport.phone]);

  const recount = useCallback(async () => {
    try {
      setCounts(await count_module_records());
    } catch (cause) {
      // The previous figures stay; the next arrival tries again.
      console.error(cause);
    }
  }, []);

  // The team host lives for the launch; it reads the session and profile of the moment.
  const live = useRef({ identifiant: '', structure });
  live.current = { identifiant: locked ? '' : (account?.identifiant ?? ''), structure };
  const [team] = useState(
    () =>
      new TeamHost({
        signedIn: () => live.current.identifiant,
        structure: () => live.current.structure,
        onDataChanged: async () => {
          setDataVersion((v) => v + 1);
          await recount();
        },
        addConflicts: add_conflicts,
      }),
  );
  useTeamCadence(team, secondary);
  useSecondaryCycle(runtime?.client ?? null, secondary && account !== null);

  // Screens call this after changing module data: recount; a pull then republishes to the team server.
  const refreshCounts = useCallback(async () => {
    // A collaborator's counts follow the copied tables by themselves.
    if (secondary) return;
    void team.pull_and_apply();
    await recount();
  }, [team, recount, secondary]);

  // Every arrival: back to the top; on the dashboard, fresh counts.
  const arrival = nav.arrival;
  const screen = nav.screen;
  useEffect(() => {
    if (arrival === 0) return;
    window.scrollTo(0, 0);
    if (screen === 'accueil' && !secondary) void recount();
  }, [arrival]);

  const enter = useCallback((signedIn: Account) => {
    launchValues.setItem(SESSION_UID_KEY, signedIn.id);
    setAccount(signedIn);
    setLocked(false);
    setLockReason('');
    setNav((s) => ({ ...initial_nav(), arrival: s.arrival + 1 }));
  }, []);

  const lock = useCallback(
    (reason: string) => {
      if (runtime !== null) return void runtime.client.sign_out(SIGNED_OUT);
      save_theme(theme, accountId);
      launchValues.removeItem(SESSION_UID_KEY);
      setLockReason(reason);
      setLocked(true);
      setNav(close_drawers);
      // Accounts may have changed since start-up; the lock screen offers the current ones.
      list_accounts().then(setAccounts, (cause: unknown) => console.error(cause));
    },
    [theme, accountId, runtime],
  );

  const working = phase.etat === 'pret' && account !== null && (secondary || !locked);
  useInactivityLock(working && !secondary, (cause: ExpiryCause) =>
    lock(cause === 'inactivite' ? LOCK_INACTIVITY : LOCK_BACKGROUND),
  );
  // A collaborator's session ends after five minutes, the desktop told.
  useInactivityLock(
    working && secondary,
    (cause: ExpiryCause) => void runtime?.client.sign_out(cause === 'inactivite' ? INACTIVE : INACTIVE_HIDDEN),
    SECONDARY_LIMIT_MS,
  );

  // The conflict window floats over everything: Back puts its conflicts off first.
  const doBack = useCallback(() => {
    if (conflict_queue().length > 0) return clear_conflicts();
    setNav((s) => back(s, screenBack.current ?? undefined));
  }, []);
  // The join page of a collaborator's device keeps the browser's own Back.
  useHistoryBack(phase.etat === 'pret' && (!secondary || account !== null), () => {
    if (working) doBack();
  });

  // Escape closes what floats over the page. Listening from the commit itself,
  // not after the paint, so a key pressed as soon as a drawer shows is not missed.
  useLayoutEffect(() => {
    if (!working || (nav.pending === null && !nav.modulesDrawer && !nav.plusDrawer)) return;
    const key = (e: KeyboardEvent) => {
      if (e.key === 'Escape') doBack();
    };
    window.addEventListener('keydown', key);
    return () => window.removeEventListener('keydown', key);
  }, [working, nav.pending, nav.modulesDrawer, nav.plusDrawer, doBack]);

  const goToScreen = useCallback(
    (key: ScreenKey, reset = false) => setNav((s) => go_to_screen(s, key, reset, access)),
    [access],
  );
  const openModule = useCallback((id: string) => setNav((s) => open_module(s, id)), []);
  const setDirty = useCallback((dirty: boolean) => setNav((s) => set_dirty(s, dirty)), []);
  const setModuleView = useCallback((view: ModuleView) => setNav((s) => set_module_view(s, view)), []);
  const setTraining = useCallback((on: boolean) => setNav((s) => set_training(s, on)), []);
  const setScreenBack = useCallback((h: (() => boolean) | null) => {
    screenBack.current = h;
  }, []);
  // Saved at once as well: the window may close right after the click.
  const toggleTheme = () => {
    const next = other_theme(theme);
    apply_theme(next);
    save_theme(next, accountId);
    setTheme(next);
  };

  const onMenuAction = (action: MenuAction) => {
    switch (action.kind) {
      case 'ecran':
        return goToScreen(action.screen, action.reset);
      case 'module':
        return openModule(action.moduleId);
      case 'theme':
        setNav(close_drawers);
        return toggleTheme();
      case 'verrouiller':
        return lock(LOCK_MANUAL);
    }
  };

  if (phase.etat !== 'pret') {
    return (
      <>
        <PlainHeader phone={viewport.phone} />
        <main class="app-main app-main--plain">
          {phase.etat === 'chargement' ? (
            <p class="app-loading" role="status">
              {LOADING}
            </p>
          ) : (
            <div class="app-error">
              <p class="message message--error" role="alert">
                {phase.message}
              </p>
              <button
                type="button"
                class="button button--primary"
                onClick={() => {
                  setPhase({ etat: 'chargement' });
                  setAttempt((n) => n + 1);
                }}
              >
                {RETRY}
              </button>
            </div>
          )}
        </main>
      </>
    );
  }

  if (runtime !== null && (account === null || remote === null)) {
    return (
      <>
        <PlainHeader phone={viewport.phone} />
        <JoinScreen
          key={remote?.tablesVersion ?? 0}
          api={runtime.api}
          deviceLabel={runtime.deviceLabel}
          structureNom={runtime.info.structure_nom ?? ''}
          invite={runtime.info.invite}
          firstMessage={remote?.message ?? ''}
          onSignedIn={(outcome) => {
            runtime.client.signed_in(outcome.token, outcome.account, outcome.structure);
            setNav((s) => ({ ...initial_nav(), arrival: s.arrival + 1 }));
            void runtime.client.refresh_from_principal();
          }}
        />
      </>
    );
  }

  if (account === null) {
    return (
      <>
        <PlainHeader phone={viewport.phone} />
        <SetupScreen
          onCreated={(owner, profile) => {
            setStructure(profile);
            setAccounts([owner]);
            enter(owner);
          }}
        />
      </>
    );
  }

  if (locked) {
    return (
      <>
        <PlainHeader phone={viewport.phone} />
        <LockScreen accounts={accounts} reason={lockReason} onSignedIn={enter} />
      </>
    );
  }

  const shell: ShellApi = {
    modules,
    account: shownAccount ?? account_view(account),
    perms,
    roleLabel: role_label(account.role),
    structure: remote?.structure ?? structure,
    setStructure,
    phone: viewport.phone,
    secondary,
    tablesExternes: remote?.tables ?? null,
    online: remote?.online ?? true,
    ...(runtime !== null
      ? { mutationExterne: (input) => runtime.client.send_mutation(input), draftEdit, takeDraftEdit: () => setDraftEdit(null) }
      : {}),
    training: nav.training,
    setTraining,
    counts: remote !== null ? count_tables(remote.tables, modules) : counts,
    deviceLabel,
    goToScreen,
    openModule,
    back: doBack,
    refreshCounts,
    team,
    dataVersion: dataVersion + (remote?.tablesVersion ?? 0),
    setDirty,
    setModuleView,
    setScreenBack,
    updateReminder,
    acknowledgeUpdateCheck: () => setUpdateReminder(false),
    postUpdateVersion,
    acknowledgePostUpdate: () => {
      acknowledge_post_update(devicePrefs, RUNNING_VERSION);
      setPostUpdateVersion(null);
    },
  };

  return (
    <ShellContext.Provider value={shell}>
      <MainFrame
        banner={
          runtime !== null && remote !== null ? (
            <>
              <ConnectionBanner
                online={remote.online}
                name={account.nom_complet || account.identifiant}
                roleLabel={shell.roleLabel}
                pending={remote.pending}
                unsynced={remote.unsynced.length}
                onSync={() => void runtime.client.sync()}
                onSignOut={() => void runtime.client.sign_out(SIGNED_OUT)}
              />
              <UnsyncedList
                drafts={remote.unsynced}
                modules={modules}
                notice={remote.notice}
                canEdit={perms.peutEcrire}
                onRetry={(op) => void runtime.client.retry(op)}
                onDiscard={(op) => runtime.client.discard(op)}
                onDismissNotice={() => runtime.client.dismiss_notice()}
                onEdit={(draft) => {
                  const module = modules.find((m) => m.table === draft.table);
                  if (module === undefined || draft.record === undefined) return;
                  setDraftEdit({
                    table: draft.table,
                    id: String(draft.record.id ?? ''),
                    values: draft.record,
                    baseVersion: typeof draft.base_version === 'number' ? draft.base_version : null,
                    replaces: draft.op_uuid,
                  });
                  setNav((s) => open_module(set_training(s, false), module.id));
                }}
              />
            </>
          ) : null
        }
        shell={shell}
        nav={nav}
        viewport={viewport}
        theme={theme}
        sidebarHidden={sidebarHidden}
        onMenuAction={onMenuAction}
        onToggleDrawer={(d) => setNav((s) => toggle_drawer(s, d))}
        onCloseDrawers={() => setNav(close_drawers)}
        onToggleSidebar={() => setSidebarHidden((h) => !h)}
        onTheme={toggleTheme}
        onLock={() => lock(LOCK_MANUAL)}
        onStay={() => setNav(continue_editing)}
        onLeave={() => setNav(leave_without_saving)}
      />
      <ConflictWindow modules={modules} utilisateur={account.identifiant || 'proprietaire'} onResolved={(entry) => {
        void refreshCounts();
        void team.conflict_resolved(entry);
      }} />
    </ShellContext.Provider>
  );
}
