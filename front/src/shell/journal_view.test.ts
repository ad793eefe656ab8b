import { describe, expect, it } from 'vitest';
import { journal_instant, verification_line } from './journal_view';

describe('journal screen texts', () => {
  it.each([
    ['2026-11-20T08:15:30.123Z', '2026-11-20 08:15:30'],
    ['2026-01-02T00:00:00.000Z', '2026-01-02 00:00:00'],
    ['court', 'court'],
  ])('%s is shown as %s', (iso, shown) => {
    expect(journal_instant(iso)).toBe(shown);
  });

  it.each([
    [{ intact: true, total: 0 } as const, 'Chaîne SHA-256 intacte (0 entrées).'],
    [{ intact: true, total: 200 } as const, 'Chaîne SHA-256 intacte (200 entrées).'],
    [{ intact: false, total: 200, anomalieIndex: 17 } as const, "Anomalie détectée à l'index 17."],
  ])('%j → %s', (result, line) => {
    expect(verification_line(result)).toBe(line);
  });
});
