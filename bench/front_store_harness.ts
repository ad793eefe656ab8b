// In-page side of the store benchmark: each function runs one measured
// operation inside the browser and returns its duration in milliseconds.
import { hash_credential, installSubtleForTests } from '../front/src/accounts/credentials';
import { catalogue, loadCore } from '../front/src/core';
import { clear_examples, load_examples } from '../front/src/store/examples';
import { closeStoreForTests, DB_NAME, write_transaction } from '../front/src/store/db';
import { verify_journal } from '../front/src/store/journal';
import { count_module_records, save_record } from '../front/src/store/records';

const USER = 'banc';
const SALT = '000102030405060708090a0b0c0d0e0f';
let serial = 0;

/** Starts on an empty database. */
export async function reset(): Promise<void> {
  await closeStoreForTests();
  await new Promise<void>((done, fail) => {
    const request = indexedDB.deleteDatabase(DB_NAME);
    request.onsuccess = () => done();
    request.onerror = () => fail(request.error);
  });
  await loadCore();
}

let modules: ReturnType<typeof catalogue> = [];

// The catalogue is read once: building it is a core call worth milliseconds.
function example(i: number): { table: string; values: Record<string, string | number> } {
  if (modules.length === 0) modules = catalogue();
  const m = modules[i % modules.length]!;
  return { table: m.table, values: { ...(m.exemples[0] ?? {}) } as Record<string, string | number> };
}

/** `n` creations through save_record, one after the other, as a user would make them. */
export async function save_records(n: number): Promise<number> {
  const start = performance.now();
  for (let i = 0; i < n; i++) {
    const { table, values } = example(serial++);
    await save_record(table, values, USER);
  }
  return performance.now() - start;
}

/** load_examples on tables without examples (cleared first, untimed). */
export async function load_examples_once(): Promise<number> {
  await clear_examples(USER);
  const start = performance.now();
  const created = await load_examples(USER);
  const ms = performance.now() - start;
  if (created !== 15) throw new Error(`${created} exemples au lieu de 15`);
  return ms;
}

/** Adds plain records in one transaction until the module tables hold `total`. */
export async function fill_to(total: number): Promise<number> {
  const counts = await count_module_records();
  const missing = total - Object.values(counts).reduce((a, b) => a + b, 0);
  example(0);
  const tables = modules.map((m) => m.table);
  const now = new Date().toISOString();
  await write_transaction(tables, async (tx) => {
    for (let i = 0; i < missing; i++) {
      const { table, values } = example(i);
      const id = `banc-${serial++}`;
      await tx.objectStore(table).put({
        ...values,
        id,
        op_uuid: `op-${id}`,
        version_enregistrement: 1,
        cree_le: now,
        modifie_le: now,
        est_exemple: false,
        est_formation: false,
      });
    }
  });
  return Math.max(0, missing);
}

export async function count_records(): Promise<number> {
  const start = performance.now();
  await count_module_records();
  return performance.now() - start;
}

export async function verify(): Promise<{ ms: number; total: number }> {
  const start = performance.now();
  const { total } = await verify_journal();
  return { ms: performance.now() - start, total };
}

/** One 600 000-iteration hash, through WebCrypto or through the JavaScript fallback. */
export async function pbkdf2(fallback: boolean): Promise<number> {
  installSubtleForTests(fallback ? null : undefined);
  const start = performance.now();
  await hash_credential('123456', SALT);
  const ms = performance.now() - start;
  installSubtleForTests(undefined);
  return ms;
}
