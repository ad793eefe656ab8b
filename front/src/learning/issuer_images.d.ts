// The publisher's images of the certificates, rasterised at build time from
// assets/medias/emetteur/ (front/tooling/solvane_assets.ts) as PNG data addresses.
declare module 'virtual:solvane-issuer' {
  export const logo: string;
  export const signature: string;
  export const cachet: string;
}
