// The grouped receipts' description, from real cards built by the core: each
// card whole and on its own page, in order, ids kept apart, images sent once.
import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore, module_by_id, type RecordValues } from '../core';
import { receipt_cards, receipts_file_name, receipts_print_html } from './grouped_receipts';
import { pdf_description } from './pdf_description';
import { cards_for_writer, type ReceiptCard, receipts_description } from './receipts_pdf';

beforeAll(() => loadCore());

const LOGO = 'data:image/png;base64,iVBORw0KGgo=';

function records(n: number): RecordValues[] {
  const base = module_by_id('module5').exemples;
  return Array.from({ length: n }, (_, i) => ({ ...base[i % base.length], id: `r${i}`, code_quittance: `COT-${i}` }));
}

async function cards(n: number, structure = { nomOrganisme: 'ASQ Moukondo' }): Promise<ReceiptCard[]> {
  const source = { moduleId: 'module5', records: records(n), structure, currency: 'FCFA', titre: '', orientation: 'portrait' as const };
  return receipt_cards(source, () => {}, new AbortController().signal);
}

const json = (value: unknown) => JSON.stringify(value);

describe('grouped receipts', () => {
  it('puts each card whole on a page of its own, in the records order', async () => {
    const built = await cards(3);
    const grouped = receipts_description(built);
    const singles = built.map((c) => pdf_description(c.doc, c.frame).content);
    expect(grouped.content).toHaveLength(singles.reduce((n, s) => n + s.length, 0));
    let at = 0;
    singles.forEach((single, i) => {
      const first = grouped.content[at] as Record<string, unknown>;
      expect(first.pageBreak).toBe(i === 0 ? undefined : 'before');
      expect(json(grouped.content.slice(at, at + single.length))).toContain(`COT-${i}`);
      at += single.length;
    });
  });

  it('gives every card its own node ids', async () => {
    const ids = json(receipts_description(await cards(3)).content).match(/"id":"[^"]+"/g) ?? [];
    expect(ids.length).toBeGreaterThanOrEqual(3);
    expect(new Set(ids).size).toBe(ids.length);
  });

  it('sends the profile images once, by name', async () => {
    const built = await cards(4, { nomOrganisme: 'ASQ Moukondo', afficherLogo: true, logoDataUrl: LOGO } as never);
    expect(built.every((c) => c.frame.logo === LOGO)).toBe(true);
    const { cards: light, images } = cards_for_writer(built);
    expect(Object.values(images)).toEqual([LOGO]);
    expect(json(light)).not.toContain(LOGO);
    expect(light.every((c) => c.frame.logo === 'image-1')).toBe(true);
  });

  it('stops between slices when cancelled', async () => {
    const control = new AbortController();
    const source = { moduleId: 'module5', records: records(40), structure: null, currency: 'FCFA', titre: '', orientation: 'portrait' as const };
    let built = 0;
    const work = receipt_cards(source, (p) => (built = p.faits) === 15 && control.abort(), control.signal);
    await expect(work).rejects.toThrow('annulé');
    expect(built).toBe(20);
  });

  it('prints a section per card and names the file by module, count and time', async () => {
    const html = receipts_print_html(await cards(2));
    expect(html.match(/<section class="recu">/g)).toHaveLength(2);
    expect(html.match(/<body>/g)).toHaveLength(1);
    expect(receipts_file_name('module5', 200, 1_763_600_000_000)).toBe('recus-module5-200-1763600000000.pdf');
  });
});
