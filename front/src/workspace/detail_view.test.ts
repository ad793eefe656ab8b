import { describe, expect, it } from 'vitest';
import { phone_spans } from './detail_view';

describe('phone detail grid', () => {
  it.each([
    [[false, false, true], [false, false, true]],
    [[false, true, false, false], [true, true, false, false]],
    [[false, false, false], [false, false, true]],
    [[true, false, false, false, true], [true, false, false, true, true]],
  ])('%j spans %j', (long, spans) => expect(phone_spans(long)).toEqual(spans));
});
