/*
 * Divides the ball's sideways speed by 3 and its vertical speed by 1.5: (9, 3) becomes (3, 2).
 */
#include "match/NetWallUp.h"

#include "platform/Physics2D.h"

void NetWallUp::OnContactBegin(const Collision2D& c) {
  if (c.other->tag != "Ball") return;
  if (auto* body = c.other->GetComponent<Rigidbody2D>()) {
    const Vec2 v = body->velocity();
    body->SetVelocity({v.x / 3, v.y / 1.5f});
  }
}
