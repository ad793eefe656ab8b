// The audit journal: the 80 newest entries, newest first, and the check of
// the whole chain. The verification line stays until the window closes.
import { useEffect, useRef, useState } from 'preact/hooks';
import { read_latest_journal, verify_journal, type JournalEntry } from '../store/journal';
import { print_shell_document, ShellDocumentViewer, type ShellDocumentRequest } from '../documents/shell_document';
import { journal_request } from '../documents/shell_reports';
import { BUILD_FAILED, PREVIEW_AND_PDF, PRINT } from '../documents/texts';
import { copy_text } from './clipboard';
import { Icon } from './icon';
import { journal_instant, verification_line } from './journal_view';
import { useShell } from './shell_context';
import {
  JOURNAL_COLUMNS,
  JOURNAL_COPIED,
  JOURNAL_COPY_FAILED,
  JOURNAL_COPY_TIP,
  JOURNAL_EMPTY,
  JOURNAL_HEADING,
  JOURNAL_SHOWN,
  JOURNAL_VERIFY,
  JOURNAL_VERIFY_FAILED,
  JOURNAL_VERIFYING,
  READ_FAILED,
} from './texts';

/** How long "Copié" replaces the copy icon. */
const COPIED_MS = 1800;

let lastVerification: { text: string; intact: boolean } | null = null;

function FingerprintButton({ hash, onFail }: { hash: string; onFail(): void }) {
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout>>();
  useEffect(() => () => clearTimeout(timer.current), []);
  const copy = async () => {
    if (!(await copy_text(hash))) return onFail();
    setCopied(true);
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setCopied(false), COPIED_MS);
  };
  return (
    <button type="button" class="hash-button" title={JOURNAL_COPY_TIP(hash)} onClick={() => void copy()}>
      <code>{hash.slice(0, 10)}</code>
      {copied ? <span class="hash-button__done">{JOURNAL_COPIED}</span> : <Icon name="copier" size={14} />}
    </button>
  );
}

type Loaded = { etat: 'lecture' } | { etat: 'pret'; entries: JournalEntry[] } | { etat: 'erreur' };

export function JournalScreen() {
  const { phone, structure } = useShell();
  const [viewing, setViewing] = useState<ShellDocumentRequest | null>(null);
  const [printInfo, setPrintInfo] = useState('');
  const [loaded, setLoaded] = useState<Loaded>({ etat: 'lecture' });
  const [verification, setVerification] = useState(lastVerification);
  const [verifying, setVerifying] = useState(false);
  const [message, setMessage] = useState('');

  useEffect(() => {
    let live = true;
    read_latest_journal().then(
      (entries) => live && setLoaded({ etat: 'pret', entries }),
      (cause: unknown) => {
        console.error(cause);
        if (live) setLoaded({ etat: 'erreur' });
      },
    );
    return () => {
      live = false;
    };
  }, []);

  const verify = async () => {
    setVerifying(true);
    setMessage('');
    try {
      const result = await verify_journal();
      lastVerification = { text: verification_line(result), intact: result.intact };
      setVerification(lastVerification);
    } catch (cause) {
      console.error(cause);
      setMessage(JOURNAL_VERIFY_FAILED);
    } finally {
      setVerifying(false);
    }
  };

  const entries = loaded.etat === 'pret' ? loaded.entries : [];
  const request = () => journal_request(entries, verification?.text ?? '', structure);
  const printNow = async () => {
    try {
      setPrintInfo(await print_shell_document(request().build('landscape')));
    } catch (cause) {
      console.error(cause);
      setPrintInfo(BUILD_FAILED);
    }
  };

  return (
    <section class="page journal-page" aria-labelledby="journal-title">
      <header class="page-head page-head--row">
        <h1 id="journal-title" class={phone ? 'journal-title journal-title--phone' : 'journal-title'}>
          {JOURNAL_HEADING}
        </h1>
        <div class="actions-row">
          <button type="button" class="button" disabled={entries.length === 0} onClick={() => setViewing(request())}>
            <Icon name="imprimer" size={18} />
            <span>{PREVIEW_AND_PDF}</span>
          </button>
          <button type="button" class="button" disabled={entries.length === 0} onClick={() => void printNow()}>
            <Icon name="imprimer" size={18} />
            <span>{PRINT}</span>
          </button>
        <button type="button" class="button button--primary" disabled={verifying} onClick={() => void verify()}>
          <Icon name="securite" size={18} />
          <span>{verifying ? JOURNAL_VERIFYING : JOURNAL_VERIFY}</span>
        </button>
        </div>
      </header>
      {viewing && <ShellDocumentViewer request={viewing} onClose={() => setViewing(null)} />}
      {printInfo && (
        <p class="message" role="status">
          {printInfo}
        </p>
      )}
      {verification && (
        <p class={verification.intact ? 'message message--ok' : 'message message--error'} role="status">
          {verification.text}
        </p>
      )}
      {message && (
        <p class="message message--error" role="alert">
          {message}
        </p>
      )}
      {loaded.etat === 'erreur' && (
        <p class="message message--error" role="alert">
          {READ_FAILED}
        </p>
      )}
      {loaded.etat === 'pret' && loaded.entries.length === 0 && <p class="empty">{JOURNAL_EMPTY}</p>}
      {loaded.etat === 'pret' && loaded.entries.length > 0 && (
        <>
          <p class="page-note">{JOURNAL_SHOWN(loaded.entries.length)}</p>
          <div class="table-frame">
            <table class="journal-table">
              <thead>
                <tr>
                  {JOURNAL_COLUMNS.map((c, i) => (
                    <th key={c} scope="col" class={i === 4 ? 'is-centred' : undefined}>
                      {c}
                    </th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {loaded.entries.map((e) => (
                  <tr key={e.id}>
                    <td data-label={JOURNAL_COLUMNS[0]} class="is-mono">
                      {journal_instant(e.horodatage)}
                    </td>
                    <td data-label={JOURNAL_COLUMNS[1]}>{e.utilisateur}</td>
                    <td data-label={JOURNAL_COLUMNS[2]}>
                      <span class="action-code">{e.action}</span>
                    </td>
                    <td data-label={JOURNAL_COLUMNS[3]} class="is-wrap">
                      {e.cible}
                    </td>
                    <td data-label={JOURNAL_COLUMNS[4]} class="is-centred">
                      <FingerprintButton hash={e.hash_courant} onFail={() => setMessage(JOURNAL_COPY_FAILED)} />
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        </>
      )}
    </section>
  );
}
