// The certificate or the diploma as the A4 viewer draws it.
import type { Orientation } from '../documents/model';
import { ORIENTATION_NAME } from '../documents/texts';
import type { Issuer } from './issuer';
import type { CertificateTexts } from './learning_core';

const FORMAT: Record<Orientation, string> = {
  portrait: 'Format Portrait (A4 vertical) (210 × 297 mm)',
  landscape: 'Format Paysage (A4 horizontal) (297 × 210 mm)',
};
const SHORT: Record<Orientation, string> = { portrait: 'A4 Portrait', landscape: 'A4 Paysage' };

export interface CertificateSheetProps {
  texts: CertificateTexts;
  orientation: Orientation;
  issuer: Issuer;
}

export function CertificateSheet({ texts, orientation, issuer }: CertificateSheetProps) {
  const landscape = orientation === 'landscape';
  return (
    <article
      class={landscape ? 'a4-sheet a4-sheet--landscape cert-sheet' : 'a4-sheet cert-sheet'}
      aria-label={`${texts.titre} — ${ORIENTATION_NAME[orientation]}`}
    >
      <div class="a4-stripe" />
      <header class="cert-head">
        <div class="cert-head__issuer">
          <p class="cert-head__name">{issuer.nom}</p>
          <p class="cert-head__tagline">{issuer.slogan}</p>
          <p class="cert-head__phone">{issuer.telephone}</p>
        </div>
        <div class="cert-head__logo">
          <img src={issuer.logo} alt={`Logo ${issuer.nom}`} />
        </div>
        <div class="cert-head__refs">
          <p>Réf. : {texts.reference}</p>
          <p>Réussite : {texts.dateReussite}</p>
          <p>Délivré le : {texts.dateDelivrance}</p>
        </div>
      </header>
      <h2 class="cert-title">{texts.titre}</h2>
      <p class="cert-format">{FORMAT[orientation]}</p>
      <p class="cert-awarded">Décerné à</p>
      <p class="cert-learner">{texts.apprenant}</p>
      <p class="cert-body">{texts.corpsVisionneuse}</p>
      <div class="cert-sign">
        <p class="cert-sign__place">
          Fait à {issuer.ville}, le {texts.dateDelivrance}
        </p>
        <p class="cert-sign__for">POUR {issuer.nom}</p>
        <p class="cert-sign__role">{issuer.titreSignataire}</p>
        <div class="cert-sign__images">
          <img class="cert-sign__signature" src={issuer.signature} alt="Signature" />
          <img class="cert-sign__stamp" src={issuer.cachet} alt="Cachet" />
        </div>
        <div class="cert-sign__rule" />
        <p class="cert-sign__who">{issuer.nomSignataire}</p>
      </div>
      <footer class="a4-foot">
        <span>
          {issuer.nom} — {issuer.slogan}
        </span>
        <strong>{SHORT[orientation]} · Page 1 sur 1</strong>
      </footer>
    </article>
  );
}
