// The invitation made last during this launch: code, exact link, the full
// message, the copy and WhatsApp buttons and the QR code of the link.
import { useMemo } from 'preact/hooks';
import { encode_qr_svg, type Invitation } from '../core';
import * as T from './texts';

/** Drawn for 200 px, shown at 176 px. */
const QR_DRAWN = 200;

export function InvitationCard(p: {
  invitation: Invitation;
  message: string;
  onCopyLink(): void;
  onCopyMessage(): void;
  onWhatsApp(): void;
}) {
  const { invitation } = p;
  const qr = useMemo(() => encode_qr_svg(invitation.lien_local, QR_DRAWN), [invitation.lien_local]);
  return (
    <section class="card team-section team-invitation" aria-labelledby="team-invitation-title">
      <h2 id="team-invitation-title">{T.CURRENT_TITLE}</h2>
      <div class="team-invitation__body">
        <div class="team-invitation__text">
          <p>
            {T.CODE_PREFIX}
            <strong class="team-code">{invitation.code}</strong>
          </p>
          <p class="team-link">
            {T.LINK_PREFIX}
            <span class="team-link__url">{invitation.lien_local}</span>
          </p>
          <pre class="team-message" aria-label={T.MESSAGE_NAME} tabIndex={0}>{p.message}</pre>
          <div class="actions-row team-invitation__actions">
            <button type="button" class="button" onClick={p.onCopyLink}>{T.COPY_LINK}</button>
            <button type="button" class="button" onClick={p.onCopyMessage}>{T.COPY_INVITATION}</button>
            <button type="button" class="button button--primary" onClick={p.onWhatsApp}>{T.SEND_WHATSAPP}</button>
          </div>
        </div>
        <figure class="team-qr">
          <span class="team-qr__square">
            <img src={qr} width={176} height={176} alt={T.QR_ALT(invitation.code)} />
          </span>
          <figcaption>{T.QR_CAPTION}</figcaption>
        </figure>
      </div>
    </section>
  );
}
