// The team screen ("Équipe & Wi-Fi local"): Wi-Fi sharing, the creation of
// collaborators and their invitations, the code check and the account list.
// Only the owner reaches it, and only on the principal device.
import { useCallback, useEffect, useState } from 'preact/hooks';
import { list_accounts, type Account } from '../accounts/account_store';
import {
  create_collaborator,
  invite_collaborator,
  set_collaborator_active,
  validate_invitation_code,
  type Outcome,
} from '../accounts/collaborators';
import { build_invitation_message } from '../core';
import { print_shell_document, ShellDocumentViewer, type ShellDocumentRequest } from '../documents/shell_document';
import { team_request } from '../documents/shell_reports';
import { open_whatsapp } from '../host';
import { copy_text } from '../shell/clipboard';
import { country_by_code } from '../shell/settings/countries';
import { useShell } from '../shell/shell_context';
import { APP_NAME } from '../shell/texts';
import { CodeCheck } from './code_check';
import { after_creation, CollaboratorForm, empty_creation, type CreationFields } from './collaborator_form';
import { CollaboratorTable } from './collaborator_table';
import { InvitationCard } from './invitation_card';
import { ServerSection } from './server_section';
import { SyncButtons } from '../exchange/sync_buttons';
import * as T from './texts';
import { error_text } from './team_host';
import { useTeamView } from './use_team_view';

export function TeamScreen() {
  const shell = useShell();
  const host = shell.team;
  const view = useTeamView(host);
  const [accounts, setAccounts] = useState<Account[]>([]);
  const [fields, setFields] = useState<CreationFields>(() =>
    empty_creation(`${country_by_code(shell.structure.paysCode).indicatif} `),
  );
  const [code, setCode] = useState('');
  const [busy, setBusy] = useState(false);
  const [viewing, setViewing] = useState<ShellDocumentRequest | null>(null);

  const reload = useCallback(async () => {
    try {
      setAccounts(await list_accounts());
    } catch (cause) {
      console.error(cause);
    }
  }, []);
  useEffect(() => {
    void reload();
  }, [reload, view.accountsVersion]);

  const owner = shell.account.identifiant;
  const say = (outcome: Outcome<unknown>) => {
    if (outcome.message !== '') host.setMessage(outcome.message, !outcome.ok);
  };
  const run = async (work: () => Promise<void>) => {
    setBusy(true);
    try {
      await work();
    } catch (cause) {
      console.error(cause);
      host.setMessage(T.ACTION_FAILED, true);
    } finally {
      setBusy(false);
    }
  };

  // The invitation is stored; a server that cannot take it says why.
  const publish = async () => {
    try {
      await host.publish_snapshot();
    } catch (cause) {
      host.setMessage(error_text(cause), true);
    }
  };

  const create = () =>
    run(async () => {
      const outcome = await create_collaborator(fields, owner, host.base_address());
      say(outcome);
      if (!outcome.ok) return;
      host.show(outcome.value.invitation);
      setFields((f) => after_creation(f));
      await reload();
      await publish();
    });
  const invite = (a: Account) =>
    run(async () => {
      const outcome = await invite_collaborator(a, host.base_address());
      say(outcome);
      if (!outcome.ok) return;
      host.show(outcome.value);
      await publish();
    });
  const setActive = (a: Account, actif: boolean) =>
    run(async () => {
      const outcome = await set_collaborator_active(a.id, actif, owner);
      if (!outcome.ok) return;
      say(outcome);
      await reload();
      // Published first, so the server ends the revoked sessions; then the pending changes are taken.
      await host.changed();
    });
  const check = () =>
    run(async () => {
      const outcome = await validate_invitation_code(code);
      say(outcome);
      if (!outcome.ok) return;
      setCode('');
      await publish();
    });

  const shown = view.shown;
  const message =
    shown === null
      ? ''
      : build_invitation_message(APP_NAME, shown, fields.wifi, shell.account.nom_complet, -new Date(shown.expire_le_ms).getTimezoneOffset());
  const copy = async (text: string, done: string) => {
    const copied = await copy_text(text);
    host.setMessage(copied ? done : T.COPY_FAILED, !copied);
  };

  // Stable, so the sync buttons keep one subscription to conflict resolutions.
  const setSyncMessage = useCallback((text: string, error: boolean) => host.setMessage(text, error), [host]);

  const report = () => team_request(accounts, view.status.actif ? view.status.url_base : '', shell.structure);
  const printNow = async () => {
    host.setMessage(await print_shell_document(report().build('portrait')));
  };

  return (
    <div class="page team-page">
      {/* The context bar shows the title; this names the screen for assistive technology. */}
      <h1 class="visually-hidden">{T.SCREEN_TITLE}</h1>
      <ServerSection
        status={view.status}
        message={view.message}
        problem={view.problem}
        setAside={view.setAside}
        modules={shell.modules}
        busy={busy}
        onToggle={() => void run(() => host.toggle_server())}
        onRetry={(entry) => void run(() => host.retry_set_aside(entry))}
        onDiscard={(entry) => void run(() => host.discard_set_aside(entry))}
        onPreview={() => setViewing(report())}
        onPrint={() => void printNow()}
        onRevoke={(token, label) => void host.revoke_device(token, label)}
      />
      <CollaboratorForm fields={fields} busy={busy} onChange={setFields} onCreate={() => void create()} />
      {shown !== null && (
        <InvitationCard
          invitation={shown}
          message={message}
          onCopyLink={() => void copy(shown.lien_local, T.LINK_COPIED)}
          onCopyMessage={() => void copy(message, T.INVITATION_COPIED)}
          onWhatsApp={() => void open_whatsapp(message, shown.telephone_whatsapp).then((o) => host.setMessage(o.message))}
        />
      )}
      <CodeCheck code={code} busy={busy} onChange={setCode} onCheck={() => void check()} />
      <CollaboratorTable accounts={accounts} busy={busy} onInvite={(a) => void invite(a)} onSetActive={(a, on) => void setActive(a, on)} />
      <section class="card team-sync">
        <SyncButtons
          deviceLabel={shell.deviceLabel}
          utilisateur={shell.account.identifiant || 'proprietaire'}
          refreshCounts={shell.refreshCounts}
          onMessage={setSyncMessage}
        />
      </section>
      {viewing && <ShellDocumentViewer request={viewing} onClose={() => setViewing(null)} />}
    </div>
  );
}
