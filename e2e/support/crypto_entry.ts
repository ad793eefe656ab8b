// What the crypto test page exposes: the credential functions and the
// store's identifier source, exactly as the application bundles them.
export {
  hash_credential,
  installSubtleForTests,
  random_hex,
  sha256_hex,
} from '../../front/src/accounts/credentials';
export { random_uuid } from '../../front/src/store/clock';
