// Whether this page is a collaborator's device: served by the desktop's team
// server (which marks its start page), opened at the join path or with an
// invitation code in its address.
import { hostPresent } from '../../host';
import type { InfoAnswer } from './team_api';

export const PAGE_MARKER = 'veldor-wifi-host';
const JOIN_PATH = '/rejoindre-equipe';

export interface PageFacts {
  /** The address of the page. */
  href: string;
  /** The start page carries the team server's marker. */
  marked: boolean;
  /** Running inside the desktop window. */
  host: boolean;
}

export interface SecondaryInfo {
  app_nom?: string;
  app_version?: string;
  structure_nom?: string;
  revision?: number;
  invite: string;
}

export type Detection = { secondary: false } | ({ secondary: true } & SecondaryInfo);

export function page_facts(): PageFacts {
  return {
    href: location.href,
    marked: document.querySelector(`meta[name="${PAGE_MARKER}"]`) !== null,
    host: hostPresent(),
  };
}

function address_facts(href: string): { invite: string; joinPath: boolean } {
  try {
    const url = new URL(href);
    return { invite: (url.searchParams.get('invite') ?? '').trim(), joinPath: url.pathname.includes(JOIN_PATH) };
  } catch {
    return { invite: '', joinPath: false };
  }
}

function text(value: unknown): string | undefined {
  return typeof value === 'string' ? value : undefined;
}

export async function detect_secondary(page: PageFacts, info: () => Promise<InfoAnswer>): Promise<Detection> {
  const { invite, joinPath } = address_facts(page.href);
  const asked = joinPath || invite !== '';
  if (page.host && !asked) return { secondary: false };
  if (!page.marked && !asked) return { secondary: false };
  const answer = await info();
  if (answer.kind !== 'reponse') return asked ? { secondary: true, invite } : { secondary: false };
  if (!answer.contentType.includes('application/json')) return { secondary: false };
  if (answer.json.mode_principal !== true) return { secondary: false };
  const j = answer.json;
  const found: Detection = { secondary: true, invite };
  const nom = text(j.app_nom);
  if (nom !== undefined) found.app_nom = nom;
  const version = text(j.app_version);
  if (version !== undefined) found.app_version = version;
  const structure = text(j.structure_nom);
  if (structure !== undefined) found.structure_nom = structure;
  if (typeof j.revision === 'number') found.revision = j.revision;
  return found;
}
