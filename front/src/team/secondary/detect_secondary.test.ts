import { describe, expect, it } from 'vitest';
import { detect_secondary, type PageFacts } from './detect_secondary';
import { FakeDesktop, type Reply } from './fake_desktop';
import { TeamApi } from './team_api';

const INFO = { mode_principal: true, app_nom: 'Solvane', app_version: '1.0.0', structure_nom: 'Bloc B', revision: 4 };
const ROOT = 'http://127.0.0.1:47820/';
const JOIN = 'http://127.0.0.1:47820/rejoindre-equipe?invite=%20123456%20';

describe('detect_secondary', () => {
  const cases: Array<[string, PageFacts, Reply | null, ReturnType<typeof Object> | false]> = [
    ['desktop window at its start page: no request', { href: 'solvane://app/index.html', marked: false, host: true }, null, false],
    ['plain page without marker, path or invite: no request', { href: ROOT, marked: false, host: false }, null, false],
    ['marked page, desktop answers', { href: ROOT, marked: true, host: false }, { status: 200, json: INFO }, { invite: '', structure_nom: 'Bloc B', revision: 4 }],
    ['join link, invite trimmed', { href: JOIN, marked: true, host: false }, { status: 200, json: INFO }, { invite: '123456' }],
    ['join link, desktop unreachable', { href: JOIN, marked: false, host: false }, 'reseau', { invite: '123456' }],
    ['join link, failed status', { href: JOIN, marked: true, host: false }, { status: 500, json: {} }, { invite: '123456' }],
    ['marked page, failed status', { href: ROOT, marked: true, host: false }, { status: 500, json: {} }, false],
    ['answer that is not JSON', { href: JOIN, marked: true, host: false }, { status: 200, json: INFO, type: 'text/html' }, false],
    ['desktop window opened on a join link asks', { href: 'solvane://app/rejoindre-equipe?invite=1', marked: false, host: true }, { status: 200, json: INFO }, { invite: '1' }],
  ];
  it.each(cases)('%s', async (_name, page, reply, expected) => {
    const desktop = new FakeDesktop();
    if (reply !== null) desktop.on('/api/wifi/info', reply);
    const found = await detect_secondary(page, () => new TeamApi(desktop.fetch).info());
    if (expected === false) expect(found.secondary).toBe(false);
    else expect(found).toMatchObject({ secondary: true, ...expected });
    if (reply === null) expect(desktop.sent).toEqual([]);
  });
});
