// The maker's update service and the keys its manifests must be signed with.
// The host is a build setting (a loopback name and port in test builds);
// test builds also trust the public key of the tests' throwaway pair.
import { APP_VERSION } from '../shell/texts';

declare const __SOLVANE_UPDATE_HOST__: string;
declare const __SOLVANE_UPDATE_TEST_KEY__: string;

export const RUNNING_VERSION = APP_VERSION;
export const PACKAGE_ID = 'com.veldor.solvane';

/** The service's domain, without "www.". */
export const UPDATE_SERVICE_HOST: string = __SOLVANE_UPDATE_HOST__;

/** The manifest's two paths on the service, tried in this order. */
export const MANIFEST_PATHS = [
  '/wp-json/veldor/v2/update/manifest',
  '/index.php?rest_route=/veldor/v2/update/manifest',
] as const;

/** The maker's Ed25519 public keys (32 bytes, base64url), current one first. */
const MAKER_KEYS = [
  'YjxK3VphNKCQsPYAT3oIkJNMKQMEgaLAWFz0T2v6kbU',
  'P6z6PwiF3nEUQU01o1H5ngF5MUPQDbNaaiKhVPGzKmE',
] as const;

export const BUILT_IN_KEYS: readonly string[] = __SOLVANE_UPDATE_TEST_KEY__
  ? [...MAKER_KEYS, __SOLVANE_UPDATE_TEST_KEY__]
  : MAKER_KEYS;
