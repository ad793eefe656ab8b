// A stand-in for the maker's update service: HTTPS on 127.0.0.1 at the
// address the test build was given, a certificate made for the run (curl
// trusts it through CURL_CA_BUNDLE), manifests signed with the build's
// throwaway test key.
import { execFileSync } from 'node:child_process';
import { createHash, createPrivateKey, sign } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { createServer, type Server } from 'node:https';
import { join, resolve } from 'node:path';

const BUILD = resolve(import.meta.dirname, '../../build');
export const MANIFEST_PATH = '/wp-json/veldor/v2/update/manifest';

/** "localhost:47843": the update service host the test build was made with. */
export function buildUpdateHost(): string {
  const cache = readFileSync(join(BUILD, 'native/CMakeCache.txt'), 'utf8');
  const host = /^SOLVANE_UPDATE_HOST:STRING=(.*)$/m.exec(cache)?.[1];
  if (!host) throw new Error('SOLVANE_UPDATE_HOST absent du cache CMake (scripts/build)');
  return host;
}

export function sha256(bytes: Buffer | string): string {
  return createHash('sha256').update(bytes).digest('hex');
}

/** A Windows-like installer: "MZ", then `size` bytes in all. */
export function installerBytes(size: number): Buffer {
  const bytes = Buffer.alloc(size, 0x5a);
  bytes.write('MZ', 0, 'latin1');
  for (let i = 2; i < size; i += 97) bytes[i] = i % 251;
  return bytes;
}

export interface ManifestFields {
  latest_version: string;
  version_code: number;
  sha256_binaire: string;
  download_url: string;
  size_bytes?: number;
  slug?: string;
}

/** A certified manifest signed with the test build's throwaway key. */
export function signedManifest(fields: ManifestFields): Record<string, unknown> {
  const key = createPrivateKey(readFileSync(join(BUILD, 'update-test-key/cle-privee.pem')));
  const slug = fields.slug ?? 'solvane';
  const text = [slug, fields.latest_version, String(fields.version_code), fields.sha256_binaire.trim().toLowerCase()].join('|');
  return {
    ok: true,
    statut_certification: 'CERTIFIEE_100_POURCENT',
    slug,
    platform: 'windows',
    ...fields,
    signature_ed25519_v2: sign(null, Buffer.from(text, 'utf8'), key).toString('base64url'),
  };
}

export interface Route {
  status?: number;
  type?: string;
  body: Buffer | string;
}

export class UpdateService {
  readonly routes = new Map<string, Route>();
  /** Every path asked for, query included. */
  readonly requests: string[] = [];
  readonly certificate: string;
  private readonly key: string;
  private server?: Server;

  /** Makes the certificate in `folder`. */
  constructor(folder: string) {
    this.certificate = join(folder, 'certificat.pem');
    this.key = join(folder, 'cle.pem');
    execFileSync('openssl', [
      'req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes', '-days', '2',
      '-subj', '/CN=localhost', '-addext', 'subjectAltName=DNS:localhost,DNS:www.localhost,IP:127.0.0.1',
      '-keyout', this.key, '-out', this.certificate,
    ], { stdio: 'ignore' });
  }

  /** Listens on a free loopback port and answers it. */
  async start(): Promise<number> {
    this.server = createServer({ cert: readFileSync(this.certificate), key: readFileSync(this.key) }, (req, res) => {
      const target = req.url ?? '/';
      this.requests.push(target);
      const route = this.routes.get(target.split('?')[0] ?? '');
      res.writeHead(route?.status ?? (route ? 200 : 404), { 'Content-Type': route?.type ?? 'text/html' });
      res.end(route?.body ?? '<html>Introuvable</html>');
    });
    await new Promise<void>((done, fail) => {
      this.server?.once('error', fail);
      this.server?.listen(0, '127.0.0.1', done);
    });
    const address = this.server.address();
    return typeof address === 'object' && address ? address.port : 0;
  }

  async stop(): Promise<void> {
    await new Promise((done) => (this.server ? this.server.close(done) : done(undefined)));
  }
}
