/*
 * Divides the ball's velocity by 1.5 on contact: 15 becomes 10.
 */
#include "match/NetWall.h"

#include "platform/Physics2D.h"

void NetWall::OnContactBegin(const Collision2D& c) {
  if (c.other->tag != "Ball") return;
  if (auto* body = c.other->GetComponent<Rigidbody2D>()) body->SetVelocity(body->velocity() / 1.5f);
}
