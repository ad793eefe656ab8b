// The workspace of one module: list, detail card and form, with their dialogs.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { initial_values, type ModuleDef, type RecordValues } from '../core';
import { delete_records, type StoredRecord } from '../store/records';
import { read_table } from './record_source';
import { submit_record, type MutationAnswer, type SubmitContext } from './submit_record';
import { close_open_calendar } from './calendar_back';
import { close_open_viewer_menu } from '../documents/viewer_back';
import { QuickCreateDialog } from './quick_create_dialog';
import { CREATED_AND_SELECTED } from './form_texts';
import { Icon } from '../shell/icon';
import { useShell, useUnsavedChanges } from '../shell/shell_context';
import { PHONE_BELOW_PX, useWindowWidth } from './use_window_width';
import { MODULE_KPIS_NAME } from '../shell/texts';
import { import_csv, export_csv } from './csv_tools';
import { DeleteDialog } from './delete_dialog';
import { DetailView } from './detail_view';
import { computed, draft_key, fill_from_reference, read_draft, remove_draft, with_draft, write_draft } from './form_logic';
import { FormGuard } from './form_guard';
import { ALL, filter_records, newest_first, next_sort, remember, remembered, search_index, sort_records, status_field, type ListQuery } from './list_logic';
import { ListBody } from './list_table';
import { list_summary, type ListView } from './rules';
import { listed_rows, useRowTexts } from './row_texts';
import { ActionSheet } from './action_sheet';
import { form_errors, RecordForm } from './record_form';
import { Tools } from './list_tools';
import * as T from './texts';
import { open_whatsapp } from '../host';
import { whatsapp_summary } from './whatsapp_summary';
import { ModuleDocumentViewer, print_module_request, useDocumentPreferences, type DocumentContext, type ModuleDocRequest } from './module_documents';
import { GroupedReceipts } from './grouped_receipts_bar';
import { AlignmentEditor } from './alignment_editor';
import { useAlignment } from './use_alignment';
import { alignment_settings_count, apply_alignment_choice, recommended_orientation } from '../documents/model';
import { today_text } from '../documents/pdf_actions';
import { RemindersPanel } from './reminders/reminders_panel';
import { close_open_reminders } from './reminders/reminders_back';

type View = 'liste' | 'fiche' | 'formulaire';

interface Pending { ids: string[]; wording: string }
interface FormState {
  values: RecordValues;
  id: string | null;
  /** The version the edit started from: a fresher copy arriving meanwhile must not hide a conflict. */
  baseVersion: number | null;
  errors: Record<string, string>;
  dirty: boolean;
  /** On a collaborator's device: the refused draft this form was opened from. */
  replaces?: string;
}
const RELOADING_AFTER_MS = 250;
/** Before the first read: one empty list, so the row texts are not made again at each render. */
const NO_RECORDS: StoredRecord[] = [];

interface QuickState { fieldKey: string; target: ModuleDef }

export function ModuleScreen({ moduleId }: { moduleId: string }) {
  const shell = useShell();
  const module = shell.modules.find((m) => m.id === moduleId) ?? shell.modules[0];
  if (module === undefined) return null;
  return <Workspace key={`${module.id}-${shell.training}`} moduleId={module.id} />;
}

function Workspace({ moduleId }: { moduleId: string }) {
  const shell = useShell();
  const module = shell.modules.find((m) => m.id === moduleId) ?? shell.modules[0]!;
  const { peutEcrire: canWrite, peutSupprimer: canDelete } = shell.perms;
  const currency = shell.structure.devise;
  // The screen's phone presentation follows the window's width alone.
  const width = useWindowWidth();
  const narrow = width < PHONE_BELOW_PX;
  const [records, setRecords] = useState<StoredRecord[] | null>(null);
  const [references, setReferences] = useState<Record<string, StoredRecord[]>>({});
  const [quick, setQuick] = useState<QuickState | null>(null);
  const [failed, setFailed] = useState(false);
  const [view, setView] = useState<View>('liste');
  const viewRef = useRef(view);
  viewRef.current = view;
  const [query, setQuery] = useState<ListQuery>(() => remembered(module));
  const [selection, setSelection] = useState<ReadonlySet<string>>(new Set());
  const [current, setCurrent] = useState<StoredRecord | null>(null);
  // A message belongs to the view that produced it, or to the list a save or a
  // deletion returns to; it is not carried into the next view.
  const [message, setMessage] = useState<{ text: string; view: View }>({ text: '', view: 'liste' });
  const viewNow = useRef<View>(view);
  viewNow.current = view;
  const setInfo = (text: string, where: View = viewNow.current) => setMessage({ text, view: where });
  const info = message.view === view ? message.text : '';
  useEffect(() => setMessage((m) => (m.view === view || m.text === '' ? m : { text: '', view })), [view]);
  const [pending, setPending] = useState<Pending | null>(null);
  const [sheet, setSheet] = useState<string | null>(null);
  const [tools, setTools] = useState(false);
  const [form, setForm] = useState<FormState | null>(null);
  const [guard, setGuard] = useState(false);
  const [busy, setBusy] = useState(false);
  const scrollY = useRef(remembered(module).scrollY);
  const docs = useDocumentPreferences(module.id);
  const [docRequest, setDocRequest] = useState<ModuleDocRequest | null>(null);
  const [reminders, setReminders] = useState(false);
  const draftKey = draft_key(module.id, shell.training);

  const external = shell.tablesExternes;
  // Loads may overlap (a save, fresh tables from the desktop): the last one started wins.
  const loadSeq = useRef(0);
  const [reloading, setReloading] = useState(false);
  const reload = useCallback(async () => {
    const seq = ++loadSeq.current;
    // A reload that takes a while says so; a quick one does not flash the card.
    const slow = setTimeout(() => seq === loadSeq.current && setReloading(true), RELOADING_AFTER_MS);
    try {
      const rows = newest_first(await read_table(module.table, shell.training, external));
      // Tables other fields point to, for suggestions and quick creation; one that cannot be read counts as empty.
      const referenced: Record<string, StoredRecord[]> = {};
      for (const table of new Set(module.champs.flatMap((f) => (f.reference ? [f.reference] : [])))) {
        referenced[table] = await read_table(table, shell.training, external).catch(() => []);
      }
      if (seq !== loadSeq.current) return;
      setReferences(referenced);
      setRecords(rows);
      // An open detail card shows the fresh copy of its record.
      if (viewRef.current === 'fiche') setCurrent((c) => (c === null ? c : (rows.find((r) => r.id === c.id) ?? c)));
    } catch (cause: unknown) {
      console.error(cause);
      if (seq === loadSeq.current) setFailed(true);
    } finally {
      clearTimeout(slow);
      if (seq === loadSeq.current) setReloading(false);
    }
  }, [module.table, module.champs, shell.training, external]);

  // On a collaborator's device every write goes to the desktop (training stays local).
  const remote = shell.mutationExterne !== undefined && !shell.training ? shell.mutationExterne : undefined;
  const submitContext: SubmitContext = { utilisateur: shell.account.identifiant, training: shell.training };
  if (remote !== undefined) {
    // The desktop answers with its stored record, in the store's own shape.
    submitContext.mutationExterne = async (m) =>
      (await remote({
        type: 'upsert',
        table: m.table,
        record: m.record,
        base_version: m.base_version,
        ...(m.replaces !== undefined ? { replaces: m.replaces } : {}),
      })) as MutationAnswer;
  }

  // A collaborator's refused draft opened from "Non synchronisées": its values in this form.
  const draftEdit = shell.draftEdit;
  useEffect(() => {
    if (draftEdit == null || draftEdit.table !== module.table || shell.training || !canWrite) return;
    shell.takeDraftEdit?.();
    const values: RecordValues = { id: draftEdit.id };
    for (const f of module.champs) values[f.cle] = (draftEdit.values[f.cle] ?? '') as RecordValues[string];
    setSheet(null);
    setCurrent(null);
    setForm({ values, id: draftEdit.id, baseVersion: draftEdit.baseVersion, errors: {}, dirty: false, replaces: draftEdit.replaces });
    setView('formulaire');
  }, [draftEdit]);

  // Collaborators' changes pulled into the store show at once.
  useEffect(() => {
    void reload();
  }, [reload, shell.dataVersion]);

  // Coming back to a module in the same launch puts the list where it was.
  const restored = useRef(false);
  useEffect(() => {
    if (records === null || restored.current) return;
    restored.current = true;
    if (scrollY.current > 0) window.scrollTo({ top: scrollY.current, behavior: 'instant' });
  }, [records]);

  useEffect(() => {
    remember(module.id, { ...query, scrollY: scrollY.current });
  }, [module.id, query]);

  // A keystroke only filters: the order, the searchable texts and the row
  // texts follow the records (and the sort, and the display), not the search.
  const { triColonne, triSens, recherche, filtreStatut } = query;
  const sorted = useMemo(
    () => (records === null ? [] : sort_records(module, records, { ...query, triColonne, triSens })),
    [module, records, triColonne, triSens],
  );
  // Built at the first search, not when the module opens, and kept while the records stay.
  const indexed = useRef<{ of: StoredRecord[] | null; index: ReturnType<typeof search_index> } | null>(null);
  const searching = recherche.trim() !== '';
  if (searching && indexed.current?.of !== records) indexed.current = { of: records, index: search_index(records ?? []) };
  const index = indexed.current?.of === records ? indexed.current.index : undefined;
  const listed = useMemo(
    () => filter_records(module, sorted, { ...query, recherche, filtreStatut }, index),
    [module, sorted, index, recherche, filtreStatut],
  );
  const align = useAlignment(module, listed, docs.alignment);
  const phoneList = narrow && !align.mode;
  const display = { currency, canWrite, phone: phoneList };
  const texts = useRowTexts(module.id, module.colonnes, records ?? NO_RECORDS, display);
  // Unfiltered, the list holds every record: the whole view, once made, already has its count and totals.
  const filtered = searching || (filtreStatut !== ALL && status_field(module) !== undefined);
  const summary = useMemo(
    () => (filtered || !texts.complete ? list_summary(module.id, listed, display) : texts.view),
    [module.id, listed, filtered, texts, currency, canWrite, phoneList],
  );
  const rows = useMemo<ListView>(
    () => ({
      ...texts.view,
      compte: summary.compte,
      indicateurs: summary.indicateurs,
      totaux: summary.totaux,
      lignes: listed_rows(module.id, texts, listed, display),
    }),
    [texts, summary, listed],
  );
  const docContext = useMemo<DocumentContext>(
    () => ({ module, structure: shell.structure, currency, alignment: docs.alignment }),
    [module, shell.structure, currency, docs.alignment],
  );

  useUnsavedChanges(view === 'formulaire' && form?.dirty === true);

  const toList = useCallback(() => {
    setView('liste');
    setForm(null);
    setGuard(false);
    requestAnimationFrame(() => window.scrollTo({ top: scrollY.current, behavior: 'instant' }));
  }, []);

  const leaveList = () => {
    scrollY.current = window.scrollY;
    remember(module.id, { ...query, scrollY: scrollY.current });
  };

  const openDetail = (id: string) => {
    const r = records?.find((x) => x.id === id);
    if (r === undefined) return;
    leaveList();
    setSheet(null);
    setCurrent(r);
    setView('fiche');
  };

  const openCreate = () => {
    if (!canWrite) return setInfo(T.DENY_CREATE);
    leaveList();
    const initial = initial_values(module.id, Date.now(), today_text());
    setForm({ values: with_draft(initial, read_draft(draftKey)), id: null, baseVersion: null, errors: {}, dirty: false });
    setView('formulaire');
  };

  const openEdit = (id: string) => {
    if (!canWrite) return setInfo(T.DENY_EDIT);
    const r = records?.find((x) => x.id === id);
    if (r === undefined) return;
    if (view === 'liste') leaveList();
    setSheet(null);
    const values: RecordValues = { id: r.id };
    for (const f of module.champs) values[f.cle] = r[f.cle] ?? '';
    setCurrent(r);
    setForm({ values, id: r.id, baseVersion: Number(r.version_enregistrement ?? 1) || 1, errors: {}, dirty: false });
    setView('formulaire');
  };

  const submit = async () => {
    if (form === null) return;
    if (!canWrite) return setInfo(T.DENY_SAVE);
    const errors = form_errors(module, form.values);
    if (Object.keys(errors).length > 0) {
      setForm({ ...form, errors });
      setGuard(false);
      return;
    }
    const record: RecordValues = { ...computed(module, form.values), est_exemple: false };
    if (form.id !== null) record.id = form.id;
    const baseVersion = form.baseVersion;
    setBusy(true);
    try {
      const outcome = await submit_record(module.table, record, baseVersion, submitContext, form.replaces);
      if (!outcome.ok) {
        // A conflict is settled in the conflict window: the form closes without saving.
        setInfo(outcome.message ?? T.SAVE_FAILED, outcome.conflit === true ? 'liste' : 'formulaire');
        setGuard(false);
        if (outcome.conflit === true) toList();
        return;
      }
      if (form.id === null) remove_draft(draftKey);
      if (outcome.record !== undefined) setCurrent(outcome.record);
      await reload();
      setInfo(outcome.message ?? (form.id === null ? T.SAVED_NEW : T.SAVED_EDIT), 'liste');
      void shell.refreshCounts();
      toList();
    } finally {
      setBusy(false);
    }
  };
  const leaveForm = (force: boolean) => {
    if (form?.dirty === true && !force) return setGuard(true);
    toList();
  };

  const confirmDelete = async () => {
    if (pending === null) return;
    if (!canDelete) {
      setPending(null);
      return setInfo(T.DENY_DELETE);
    }
    setBusy(true);
    try {
      const gone = new Set<string>();
      let n = 0;
      if (remote !== undefined) {
        // One change per id, in order; the first refusal stops, ids sent before it stay deleted.
        for (const id of pending.ids) {
          const outcome = await remote({ type: 'delete', table: module.table, id });
          if (!outcome.ok) {
            setPending(null);
            await reload();
            return setInfo(outcome.message ?? T.DELETE_REFUSED);
          }
          gone.add(id);
          n += 1;
        }
      } else {
        n = await delete_records(module.table, pending.ids, shell.account.identifiant);
        for (const id of pending.ids) gone.add(id);
      }
      setSelection((s) => new Set([...s].filter((id) => !gone.has(id))));
      const backToList = current !== null && gone.has(current.id) && view === 'fiche';
      if (backToList) {
        setCurrent(null);
        toList();
      }
      setPending(null);
      await reload();
      void shell.refreshCounts();
      setInfo(T.DELETED(n), backToList ? 'liste' : view);
    } catch (cause: unknown) {
      console.error(cause);
      setPending(null);
      setInfo(T.DELETE_FAILED);
    } finally {
      setBusy(false);
    }
  };

  const askDelete = (p: Pending) => (canDelete ? setPending(p) : setInfo(T.DENY_DELETE));

  // The shell hands Back to the screen first; the innermost open thing closes.
  // Set from each commit, so a Back pressed at once sees what is open now.
  useLayoutEffect(() => {
    shell.setScreenBack(() => {
      if (close_open_calendar()) return true;
      if (close_open_reminders()) return true;
      if (sheet !== null) return setSheet(null), true;
      if (guard) return setGuard(false), true;
      if (tools) return setTools(false), true;
      if (pending !== null) return setPending(null), true;
      if (quick !== null) return setQuick(null), true;
      if (docRequest !== null) return close_open_viewer_menu() || (setDocRequest(null), true);
      if (view === 'formulaire') return leaveForm(false), true;
      if (view === 'fiche') return toList(), true;
      return false;
    });
    return () => shell.setScreenBack(null);
  });

  useEffect(() => {
    shell.setModuleView(view);
  }, [view, shell.setModuleView]);

  const status = status_field(module);
  const setQ = (q: ListQuery) => setQuery(q);
  const toggle = (id: string) =>
    setSelection((s) => {
      const next = new Set(s);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });
  const toggleAll = () =>
    setSelection((s) => (s.size === listed.length && listed.length > 0 ? new Set() : new Set(listed.map((r) => r.id))));

  const sheetRow = sheet === null ? undefined : rows.lignes.find((l) => l.id === sheet);
  const onCsvExport = async () => setInfo(await export_csv(module.id, listed, today_text()));
  const importing = useRef(false);
  const onCsvImport = async (file: File) => {
    if (!canWrite) return setInfo(T.DENY_IMPORT);
    // One import at a time: rows are saved one after the other.
    if (importing.current) return;
    importing.current = true;
    try {
      const save = async (values: RecordValues) => {
        const outcome = await submit_record(module.table, values, null, submitContext);
        // Locally a refusal is a store failure, which stops the import; rows saved before it stay.
        if (!outcome.ok && submitContext.mutationExterne === undefined) throw new Error(outcome.message);
        return outcome.ok;
      };
      // A long file shows how far it has gone.
      const progress = (done: number, total: number) => {
        if (done < total && done % 25 === 0) setInfo(T.CSV_PROGRESS(done, total));
      };
      setInfo(await import_csv(module.id, file, today_text(), save, progress));
      await reload();
      void shell.refreshCounts();
    } finally {
      importing.current = false;
    }
  };

  const listedSelection = () => listed.filter((r) => selection.has(r.id));
  const selectionRequest = (): ModuleDocRequest => ({
    titre: T.SELECTION_TITLE(module.nom, selection.size),
    records: listedSelection(),
    type: 'liste',
  });
  const recordRequest = (r: StoredRecord): ModuleDocRequest => ({ titre: module.objetCentral, records: [r], type: 'fiche' });
  const printNow = (request: ModuleDocRequest) => setInfo(print_module_request(docContext, request, docs.orientations[request.type]));
  const shareRecord = (r: RecordValues) => () => {
    void open_whatsapp(whatsapp_summary(module, r, shell.structure.nomOrganisme, currency));
    return T.WHATSAPP_OPENED;
  };

  const objet = module.objetCentral;
  const leaveView = () => (view === 'formulaire' ? leaveForm(false) : toList());
  return (
    <section class="page module-page ws" aria-labelledby="module-title">
      {view !== 'liste' && (
        <div class="ws-context">
          <button type="button" class="bar-button" aria-label={T.BACK} onClick={leaveView}>
            <Icon name="chevron-gauche" size={18} />
            <span class="ws-context__text">{T.BACK}</span>
          </button>
          <span class="ws-context__title">
            {view === 'fiche' ? T.TITLE_DETAIL(objet) : form?.id != null ? T.TITLE_EDIT(objet) : T.TITLE_NEW(objet)}
          </span>
          <button type="button" class="bar-button" aria-label={view === 'formulaire' ? T.CANCEL : T.CLOSE} onClick={leaveView}>
            <Icon name="fermer" size={18} />
            <span class="ws-context__text">{view === 'formulaire' ? T.CANCEL : T.CLOSE}</span>
          </button>
        </div>
      )}
      {view === 'liste' && (
        <div class="module-bar">
          <button type="button" class="bar-button" onClick={shell.back}>
            <Icon name="chevron-gauche" size={18} />
            <span>{T.BACK}</span>
          </button>
        </div>
      )}
      {view === 'liste' && (
        <header class="page-head page-head--module ws-head">
          <span class="module-mark">
            <Icon name={module.icone} size={26} />
          </span>
          <div class="ws-head__text">
            <h1 id="module-title">{module.nom}</h1>
            {records !== null && <p class="page-subtitle">{rows.compte}</p>}
          </div>
          <Tools phone={narrow} open={tools} canWrite={canWrite} hasListed={listed.length > 0}
            orientation={docs.orientations.liste} recommended={recommended_orientation('liste')}
            alignmentMode={align.mode} alignmentCount={alignment_settings_count(docs.alignment)}
            onToggle={() => setTools((t) => !t)} onExport={() => void onCsvExport()} onImport={(f) => void onCsvImport(f)}
            onOrientation={(o) => docs.chooseOrientation('liste', o)} onAlignment={align.toggle}
            onListDocument={() => setDocRequest({ titre: T.LIST_TITLE(module.nom), records: listed, type: 'liste' })}
            onBlankForm={() => setDocRequest({ titre: T.BLANK_TITLE(module.nom), records: [], type: 'vierge' })}
            onReminders={module.id === 'module5' ? () => setReminders(true) : undefined} />
        </header>
      )}
      {view !== 'liste' && <h1 id="module-title" class="visually-hidden">{module.nom}</h1>}
      {info !== '' && (
        <div class="message message--ok message--closable ws-info" role="status">
          <span>{info}</span>
          <button type="button" class="bar-button" aria-label={T.CLOSE_MESSAGE_NAME} onClick={() => setInfo('')}>
            {T.CLOSE}
          </button>
        </div>
      )}
      {failed && (
        <p class="message message--error" role="alert">
          {'La lecture de la base de données locale a échoué.'}
        </p>
      )}
      {view === 'liste' && (
        <>
          {records !== null && (
            <dl class="figures figures--module ws-kpis" aria-label={MODULE_KPIS_NAME}>
              {rows.indicateurs.map((k) => (
                <div key={k.libelle} class="figure">
                  <dt>{k.libelle}</dt>
                  <dd>{k.valeur}</dd>
                </div>
              ))}
            </dl>
          )}
          <div class="ws-search">
            <input type="search" class="ws-input" placeholder={T.SEARCH_PLACEHOLDER} aria-label={T.SEARCH_NAME(module.nom)}
              value={query.recherche} onInput={(e) => setQ({ ...query, recherche: e.currentTarget.value })} />
            {status?.options !== undefined && (
              <select class="ws-input ws-filter" aria-label={T.FILTER_NAME} value={query.filtreStatut}
                onChange={(e) => setQ({ ...query, filtreStatut: e.currentTarget.value })}>
                <option value={ALL}>{T.FILTER_ALL}</option>
                {status.options.map((o) => <option key={o} value={o}>{o}</option>)}
              </select>
            )}
            {canWrite && (
              <button type="button" class="button button--primary ws-add" aria-label={T.ADD_NAME(objet)} title={T.ADD_NAME(objet)} onClick={openCreate}>
                <Icon name="ajouter" size={20} />
              </button>
            )}
          </div>
          {selection.size > 0 && (
            <div class="ws-selection" role="toolbar" aria-label="Sélection">
              {canDelete && (
                <button type="button" class="button button--danger"
                  onClick={() => askDelete({ ids: [...selection], wording: T.WORDING_SELECTION(selection.size) })}>
                  <Icon name="corbeille" size={18} />
                  <span>{T.DELETE_SELECTION(selection.size)}</span>
                </button>
              )}
              <button type="button" class="button" onClick={() => setDocRequest(selectionRequest())}>
                <Icon name="apercu" size={18} />
                <span>{T.PDF_SELECTION(selection.size)}</span>
              </button>
              <button type="button" class="button" onClick={() => printNow(selectionRequest())}>
                <Icon name="imprimer" size={18} />
                <span>{T.PRINT}</span>
              </button>
              <GroupedReceipts ctx={docContext} records={listedSelection()} orientation={docs.orientations.fiche} onMessage={(text) => setInfo(text, 'liste')} />
            </div>
          )}
          {align.mode && (
            <AlignmentEditor targetText={align.targetText} scope={align.scope} current={align.current} onScope={align.setScope}
              onChoice={(choice) => docs.storeAlignment(apply_alignment_choice(docs.alignment, align.target, align.scope, choice))}
              onReset={() => docs.storeAlignment({ densiteGlobale: 'normal', colonnes: {}, cellules: {} })} />
          )}
          {reloading && records !== null && <div class="ws-empty ws-reloading" role="status">{T.LOADING_RECORDS}</div>}
          {records === null ? (
            !failed && <div class="ws-empty" role="status">{T.LOADING_RECORDS}</div>
          ) : records.length === 0 ? (
            <div class="ws-empty">
              <p>{T.EMPTY_MODULE(module.nom)}</p>
              {canWrite && <button type="button" class="button button--primary" onClick={openCreate}>{T.CREATE_FIRST}</button>}
            </div>
          ) : listed.length === 0 ? (
            <div class="ws-empty">
              <p>{T.NO_RESULT}</p>
              <button type="button" class="button" onClick={() => setQ({ ...query, recherche: '', filtreStatut: ALL })}>{T.CLEAR_FILTERS}</button>
            </div>
          ) : (
            <ListBody phone={narrow} view={rows} allRows={texts.view}
              alignment={{ prefs: docs.alignment, fields: align.fields, mode: align.mode, target: align.target, onTarget: align.onTarget }} query={query} selection={selection} canWrite={canWrite}
              onSort={(cle) => setQ(next_sort(query, cle))} onToggle={toggle} onToggleAll={toggleAll}
              onOpen={openDetail} onEdit={openEdit} onActions={setSheet} />
          )}
        </>
      )}
      {view === 'fiche' && current !== null && (
        <DetailView module={module} record={current} currency={currency} phone={narrow} canWrite={canWrite} canDelete={canDelete}
          onEdit={() => openEdit(current.id)}
          onDelete={() => askDelete({ ids: [current.id], wording: T.WORDING_DETAIL(objet) })}
          onWhatsApp={() => setInfo(shareRecord(current)())}
          orientation={docs.orientations.fiche} recommended={recommended_orientation('fiche')}
          onOrientation={(o) => docs.chooseOrientation('fiche', o)}
          onPrint={() => printNow(recordRequest(current))} onPreview={() => setDocRequest(recordRequest(current))} />
      )}
      {view === 'formulaire' && form !== null && (
        <RecordForm module={module} values={form.values} editing={form.id !== null} errors={form.errors} phone={narrow} windowWidth={width} currency={currency} busy={busy}
          onChange={(values) => {
            setForm({ ...form, values, dirty: true });
            if (form.id === null) write_draft(draftKey, values);
          }}
          onErrors={(errors) => setForm((f) => (f === null ? f : { ...f, errors }))}
          references={references} canWrite={canWrite} modules={shell.modules}
          onTrain={shell.training ? undefined : () => {
            // The draft keeps what was typed; the screen opens again on training records.
            shell.setDirty(false);
            shell.setTraining(true);
          }}
          onQuickCreate={(fieldKey) => {
            const table = module.champs.find((f) => f.cle === fieldKey)?.reference;
            const target = shell.modules.find((m) => m.table === table);
            if (canWrite && target !== undefined) setQuick({ fieldKey, target });
          }}
          onSubmit={() => void submit()} onCancel={() => leaveForm(false)} />
      )}
      {sheetRow !== undefined && (
        <ActionSheet label={sheetRow.libelle} canWrite={canWrite} canDelete={canDelete} onClose={() => setSheet(null)}
          onOpen={() => openDetail(sheetRow.id)} onEdit={() => openEdit(sheetRow.id)}
          onDelete={() => { setSheet(null); askDelete({ ids: [sheetRow.id], wording: sheetRow.libelle }); }}
          onPreview={() => { setSheet(null); const r = records?.find((x) => x.id === sheetRow.id); if (r) setDocRequest(recordRequest(r)); }}
          onPrint={() => { setSheet(null); const r = records?.find((x) => x.id === sheetRow.id); if (r) printNow(recordRequest(r)); }} />
      )}
      {quick !== null && form !== null && (
        <QuickCreateDialog target={quick.target} canWrite={canWrite} windowWidth={width} currency={currency}
          onCancel={() => setQuick(null)}
          onCreate={(values) => submit_record(quick.target.table, values, null, submitContext)}
          onCreated={(label, message) => {
            void (async () => {
              const table = quick.target.table;
              const fresh = await read_table(table, shell.training, external).catch(() => []);
              setReferences((r) => ({ ...r, [table]: fresh }));
              const values = fill_from_reference(module.champs, { ...form.values, [quick.fieldKey]: label }, quick.fieldKey, label, fresh);
              setForm((f) => (f === null ? f : { ...f, values, dirty: true }));
              if (form.id === null) write_draft(draftKey, values);
              setQuick(null);
              setInfo(message !== undefined && message !== '' ? message : CREATED_AND_SELECTED(quick.target.objetCentral, label));
              void shell.refreshCounts();
            })();
          }} />
      )}
      {docRequest !== null && (
        <ModuleDocumentViewer ctx={docContext} request={docRequest} orientation={docs.orientations[docRequest.type]}
          onOrientation={(o) => docs.chooseOrientation(docRequest.type, o)}
          onShareRecord={docRequest.type === 'fiche' && docRequest.records.length === 1 ? shareRecord(docRequest.records[0]!) : undefined}
          onClose={() => setDocRequest(null)} />
      )}
      {reminders && <RemindersPanel module={module} records={records} onClose={() => setReminders(false)} />}
      {pending !== null && (
        <DeleteDialog wording={pending.wording} busy={busy} onCancel={() => setPending(null)} onConfirm={() => void confirmDelete()} />
      )}
      {guard && (
        <FormGuard onStay={() => setGuard(false)} onDrop={() => leaveForm(true)} onSave={() => void submit()} />
      )}
    </section>
  );
}
