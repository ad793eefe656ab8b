/// <reference types="node" />
// The facade against the real WebAssembly core, with the table of cases that
// the native tests also run: every device must give the same answers.
import { readFileSync } from 'node:fs';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import {
  callCore,
  catalogue,
  check_date,
  computed_values,
  CoreError,
  encode_qr_svg,
  format_amount,
  kpi_values,
  loadCore,
  module_by_id,
  optimise_labels,
  type Json,
} from './core';

type ApiCase = { op: string; args: Json[] } & ({ resultat: Json } | { erreur: string });

const cases = JSON.parse(
  readFileSync(new URL('../../core/testdata/api_cases.json', import.meta.url), 'utf8'),
) as ApiCase[];

// The part of `actual` that `expected` names: objects keep only the expected
// keys that exist, arrays stay whole, so a diff shows exactly what differs.
function projectOnto(expected: Json, actual: Json): Json {
  if (isObject(expected) && isObject(actual)) {
    const out: { [key: string]: Json } = {};
    for (const [key, value] of Object.entries(expected)) {
      const got = actual[key];
      if (got !== undefined) out[key] = projectOnto(value, got);
    }
    return out;
  }
  if (Array.isArray(expected) && Array.isArray(actual) && expected.length === actual.length) {
    return actual.map((got, i) => projectOnto(expected[i] ?? null, got));
  }
  return actual;
}

function isObject(v: Json): v is { [key: string]: Json } {
  return typeof v === 'object' && v !== null && !Array.isArray(v);
}

beforeAll(() => loadCore());

describe('table of cases shared with the native core', () => {
  it('is not empty', () => {
    expect(cases.length).toBeGreaterThan(0);
  });

  it.each(cases.map((c) => [`${c.op} ${JSON.stringify(c.args)}`, c] as const))('%s', (_, c) => {
    if ('erreur' in c) {
      expect(() => callCore(c.op, c.args)).toThrow(new CoreError(c.erreur));
    } else {
      expect(projectOnto(c.resultat, callCore(c.op, c.args))).toStrictEqual(c.resultat);
    }
  });
});

describe('typed facade', () => {
  it('shares one load between callers', () => {
    expect(loadCore()).toBe(loadCore());
  });

  it('reads the five registers of the catalogue', () => {
    const modules = catalogue();
    expect(modules.map((m) => m.id)).toEqual(['module1', 'module2', 'module3', 'module4', 'module5']);
    for (const m of modules) {
      expect(m.champs.length).toBeGreaterThan(0);
      expect(kpi_values(m.id, m.exemples)).toHaveLength(m.indicateurs.length);
    }
    expect(module_by_id('module1').nom).toBe(modules[0]?.nom);
  });

  it.each([
    [-1500.5, 'FCFA', '-1 500 FCFA'],
    [1234567, 'CDF', '1 234 567 CDF'],
    ['9 000', 'FCFA', '9 000 FCFA'],
  ])('formats %j %s as "%s"', (value, currency, text) => {
    expect(format_amount(value, currency)).toBe(text);
  });

  it('refuses with the French sentence as a CoreError', () => {
    expect(() => callCore('x')).toThrow(CoreError);
    expect(() => callCore('x')).toThrow('Opération inconnue : x.');
  });

  it('narrows date checks on `valide`', () => {
    const ok = check_date('20/11/2026');
    const bad = check_date('31/02/2026');
    expect(ok).toEqual({ valide: true, iso: '2026-11-20' });
    expect(bad.valide ? '' : bad.message).toBe("La date 31/02/2026 n'existe pas dans le calendrier.");
  });

  it('keeps the key order of a record', () => {
    const values = { montant_verse: 2000, id: 'a', montant_attendu: 5000, reste_a_payer: '' };
    const computed = computed_values('module5', values);
    expect(Object.keys(computed)).toEqual(Object.keys(values));
    expect(computed.reste_a_payer).toBe(3000);
  });

  it('keys optimised labels by field', () => {
    const fields = module_by_id('module5').champs;
    expect(Object.keys(optimise_labels(fields))).toEqual(fields.map((f) => f.cle));
  });

  it('encodes a QR code as an SVG data URL', () => {
    expect(encode_qr_svg('https://exemple.cg/invitation', 120)).toMatch(
      /^data:image\/svg\+xml;charset=utf-8,/,
    );
  });
});

describe('loading', () => {
  afterEach(() => {
    vi.doUnmock('@solvane/core-wasm');
    vi.resetModules();
  });

  it('refuses calls before the core is loaded', async () => {
    vi.resetModules();
    const fresh = await import('./core');
    expect(fresh.coreLoaded()).toBe(false);
    expect(() => fresh.catalogue()).toThrow("Le moteur de règles n'est pas encore chargé.");
    await fresh.loadCore();
    expect(fresh.catalogue()).toHaveLength(5);
  });

  it('reports a failed start in French and tries again on the next call', async () => {
    type Wasm = typeof import('@solvane/core-wasm');
    const real = await vi.importActual<Wasm>('@solvane/core-wasm');
    let attempts = 0;
    vi.resetModules();
    vi.doMock('@solvane/core-wasm', () => ({
      default: (overrides: Parameters<Wasm['default']>[0]) =>
        ++attempts === 1 ? Promise.reject(new Error('WebAssembly refusé')) : real.default(overrides),
    }));
    const fresh = await import('./core');
    const failure = fresh.loadCore();
    await expect(failure).rejects.toBeInstanceOf(fresh.CoreError);
    await expect(failure).rejects.toThrow('Impossible de démarrer le moteur de règles.');
    await fresh.loadCore();
    expect([attempts, fresh.catalogue().length]).toEqual([2, 5]);
  });
});
