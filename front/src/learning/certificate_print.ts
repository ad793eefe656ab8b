// The print page of a certificate or a diploma: one framed A4 sheet, every
// data text escaped.
import type { Orientation } from '../documents/model';
import { escape_html } from '../documents/print_page';
import type { Issuer } from './issuer';
import type { CertificateTexts } from './learning_core';

const STYLE = (o: Orientation) => `
@page { size: A4 ${o}; margin: 12mm; }
* { -webkit-print-color-adjust: exact; print-color-adjust: exact; box-sizing: border-box; }
body { margin: 0; font-family: Inter, Arial, sans-serif; color: #111318; background: #fff; }
.stripe { height: 6px; background: linear-gradient(90deg, #1D3F91 74%, #E8A808 74%); }
.head { display: grid; grid-template-columns: 1fr 140px 1fr; gap: 12px; align-items: center; padding: 10px 0; border-bottom: 2px solid #1D3F91; }
.issuer { font-size: 16px; font-weight: bold; color: #1D3F91; }
.tagline { font-size: 11px; font-style: italic; color: #475569; }
.phone { font-size: 11px; color: #334155; margin-top: 3px; }
.logo { text-align: center; }
.logo img { height: 52px; max-width: 140px; object-fit: contain; }
.right { font-size: 11.5px; color: #334155; text-align: right; line-height: 1.5; }
h1 { font-size: 18px; color: #1D3F91; text-align: center; margin: 44px 0 26px; letter-spacing: 0.5px; }
.awarded { font-size: 12px; color: #5A6070; text-align: center; margin: 0; }
.learner { font-size: 20px; font-weight: bold; text-align: center; margin: 6px 0 20px; }
.body { font-size: 13px; line-height: 1.55; max-width: 620px; margin: 0 auto 40px; text-align: center; color: #1E293B; }
.sign { width: 300px; margin-left: auto; border: 1px solid #CBD5E1; border-radius: 8px; padding: 12px 14px; text-align: center; break-inside: avoid; }
.place { font-size: 11px; color: #475569; }
.for { font-size: 10.5px; font-weight: bold; color: #1D3F91; margin-top: 4px; }
.role { font-size: 13.5px; font-weight: 800; margin: 2px 0 6px; }
.imgs { display: flex; justify-content: center; align-items: center; gap: 10px; }
.imgs .sig { height: 68px; max-width: 130px; object-fit: contain; }
.imgs .stamp { width: 82px; height: 82px; }
.rule { width: 80%; margin: 6px auto; border-top: 1.5px solid #E8A808; }
.who { font-size: 13.5px; font-weight: 800; color: #1D3F91; }
`;

export function certificate_print_html(t: CertificateTexts, orientation: Orientation, issuer: Issuer): string {
  const e = escape_html;
  return `<!DOCTYPE html><html lang="fr"><head><meta charset="utf-8"><title>${e(t.titre)}</title><style>${STYLE(orientation)}</style></head><body>
<div class="stripe"></div>
<div class="head">
<div><div class="issuer">${e(issuer.nom)}</div><div class="tagline">${e(issuer.slogan)}</div><div class="phone">${e(issuer.telephone)}</div></div>
<div class="logo"><img src="${e(issuer.logo)}" alt=""></div>
<div class="right"><div><b>Réf. :</b> ${e(t.reference)}</div><div>Réussite : ${e(t.dateReussite)}</div><div>Délivré le : ${e(t.dateDelivrance)}</div></div>
</div>
<h1>${e(t.titre)}</h1>
<p class="awarded">Décerné à</p>
<p class="learner">${e(t.apprenant)}</p>
<p class="body">${e(t.corpsImpression)}</p>
<div class="sign">
<div class="place">Fait à ${e(issuer.ville)}, le ${e(t.dateDelivrance)}</div>
<div class="for">POUR ${e(issuer.nom)}</div>
<div class="role">${e(issuer.titreSignataire)}</div>
<div class="imgs"><img class="sig" src="${e(issuer.signature)}" alt=""><img class="stamp" src="${e(issuer.cachet)}" alt=""></div>
<div class="rule"></div>
<div class="who">${e(issuer.nomSignataire)}</div>
</div>
</body></html>`;
}
