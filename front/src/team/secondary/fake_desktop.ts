// A stand-in for the desktop's team server in unit tests: each path answers
// what the test sets, and every request is recorded.
import type { FetchLike, Json } from './team_api';

/** `text` answers that body as it is instead of `json` (a portal's page, a proxy's error). */
export type Reply = { status: number; json: Json; type?: string; text?: string } | 'reseau';

export interface Sent {
  path: string;
  method: string;
  body: Json | null;
  auth: string | null;
}

export class FakeDesktop {
  readonly sent: Sent[] = [];
  private readonly routes = new Map<string, (body: Json | null) => Reply>();

  on(path: string, reply: Reply | ((body: Json | null) => Reply)): this {
    this.routes.set(path, typeof reply === 'function' ? reply : () => reply);
    return this;
  }

  /** The paths asked, in order. */
  paths(): string[] {
    return this.sent.map((s) => s.path);
  }

  readonly fetch: FetchLike = async (path, init) => {
    const headers = (init?.headers ?? {}) as Record<string, string>;
    const body = typeof init?.body === 'string' ? (JSON.parse(init.body) as Json) : null;
    this.sent.push({ path, method: init?.method ?? 'GET', body, auth: headers.Authorization ?? null });
    const route = this.routes.get(path.split('?')[0]!);
    const reply = route === undefined ? { status: 404, json: { ok: false, erreur: 'Introuvable' } } : route(body);
    if (reply === 'reseau') throw new TypeError('Failed to fetch');
    return new Response(reply.text ?? JSON.stringify(reply.json), {
      status: reply.status,
      headers: { 'Content-Type': reply.type ?? 'application/json; charset=utf-8' },
    });
  };
}
