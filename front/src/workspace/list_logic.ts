// Search, status filter and sort of a module's records, done in memory once
// per change of the records, the query, the filter or the sort.
import { is_amount_field, type FieldDef, type FieldValue, type ModuleDef, type RecordValues } from '../core';

export const ALL = 'TOUS';

export interface ListQuery {
  recherche: string;
  filtreStatut: string;
  triColonne: string;
  triSens: 'asc' | 'desc';
}

/** Base letters only, accents dropped, lower case, trimmed. */
export function normalise(text: string): string {
  return text.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase().trim();
}

function text(value: FieldValue | undefined): string {
  return value === undefined || value === null ? '' : String(value);
}

export function status_field(module: ModuleDef): FieldDef | undefined {
  return module.champs.find((f) => f.type === 'statut');
}

/** What a search looks into: every value of the record, normalised. */
export function search_text(record: RecordValues): string {
  return normalise(Object.values(record).map(text).join(' '));
}

/**
 * The searchable text of each record, built once per load: a keystroke then
 * only looks up, instead of normalising every record again.
 */
export function search_index(records: readonly RecordValues[]): WeakMap<RecordValues, string> {
  const index = new WeakMap<RecordValues, string>();
  for (const r of records) index.set(r, search_text(r));
  return index;
}

/** The records the search and the status filter keep, in the order given. */
export function filter_records<T extends RecordValues>(
  module: ModuleDef,
  records: readonly T[],
  query: ListQuery,
  index?: WeakMap<RecordValues, string>,
): T[] {
  const needle = normalise(query.recherche);
  const status = status_field(module);
  return records.filter((r) => {
    if (status !== undefined && query.filtreStatut !== ALL && r[status.cle] !== query.filtreStatut) return false;
    if (needle === '') return true;
    return (index?.get(r) ?? search_text(r)).includes(needle);
  });
}

const collator = new Intl.Collator('fr');
const DATE = /^(\d{2})\/(\d{2})\/(\d{4})$/;

type SortKind = 'nombre' | 'date' | 'texte';

function sort_kind(field: FieldDef): SortKind {
  if (field.type === 'entier' || field.type === 'decimal' || is_amount_field(field.cle, field.type)) return 'nombre';
  return field.type === 'date' ? 'date' : 'texte';
}

function sort_key(kind: SortKind, value: FieldValue | undefined): string | number {
  const raw = text(value);
  if (kind === 'nombre') {
    if (raw.trim() === '') return 0;
    const n = Number(raw);
    // Not a number: compares as equal to everything.
    return Number.isFinite(n) ? n : Number.NaN;
  }
  if (kind === 'date') {
    const m = DATE.exec(raw);
    return m === null ? raw : `${m[3]}-${m[2]}-${m[1]}`;
  }
  return raw;
}

export function sort_records<T extends RecordValues>(module: ModuleDef, records: readonly T[], query: ListQuery): T[] {
  const field = module.champs.find((f) => f.cle === query.triColonne);
  if (field === undefined) return [...records];
  const kind = sort_kind(field);
  const factor = query.triSens === 'asc' ? 1 : -1;
  const keyed = records.map((r) => ({ r, k: sort_key(kind, r[field.cle]) }));
  // One comparison per kind, chosen once: a long list compares its keys many times over.
  type Keyed = { k: string | number };
  const compare: (a: Keyed, b: Keyed) => number =
    kind === 'nombre'
      ? (a, b) => (Number.isNaN(a.k) || Number.isNaN(b.k) ? 0 : ((a.k as number) - (b.k as number)) * factor)
      : kind === 'date'
        ? (a, b) => (a.k < b.k ? -1 : a.k > b.k ? 1 : 0) * factor
        : (a, b) => collator.compare(a.k as string, b.k as string) * factor;
  keyed.sort(compare);
  return keyed.map((x) => x.r);
}

/** Pressing a header: the sort column reverses, another column starts ascending. */
export function next_sort(query: ListQuery, cle: string): ListQuery {
  if (query.triColonne === cle) return { ...query, triSens: query.triSens === 'asc' ? 'desc' : 'asc' };
  return { ...query, triColonne: cle, triSens: 'asc' };
}

export function newest_first<T extends RecordValues>(records: readonly T[]): T[] {
  return [...records].sort((a, b) => {
    const x = text(a.modifie_le);
    const y = text(b.modifie_le);
    return x < y ? 1 : x > y ? -1 : 0;
  });
}

export interface ViewMemory extends ListQuery {
  scrollY: number;
}

// Lives for the launch only: lost when the window closes.
const memory = new Map<string, ViewMemory>();

export function remembered(module: ModuleDef): ViewMemory {
  return (
    memory.get(module.id) ?? {
      recherche: '',
      filtreStatut: ALL,
      triColonne: module.triDefaut?.colonne ?? '',
      triSens: module.triDefaut?.sens ?? 'desc',
      scrollY: 0,
    }
  );
}

export function remember(moduleId: string, view: ViewMemory): void {
  memory.set(moduleId, view);
}
