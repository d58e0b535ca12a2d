/*
 * Starts a friend match, lets it run for three seconds and prints how the computer head's shadow
 * is set up for drawing, from its position, scale and sprite to its sort order and alpha, for a
 * person to read from the output.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "app/Loadding.h"
#include "app/Menu.h"
#include "match/Character2DController.h"
#include "match/AIPlayer.h"
#include "platform/Rendering.h"
#include "support/GameDriver.h"
TEST(Scratch, Shadow) {
  GameDriver game;
  Menu::mode = Menu::MODE::FRIENDMATCH;
  game.Load("Game");
  game.RunFor(3);
  GameObject* s = AIPlayer::instance->shadow.get();
  auto* r = s->GetComponent<SpriteRenderer>();
  printf("active %d pos %f %f scale %f %f %f sprite %s layer %d order %d size %f %f alpha %f parent %p\n", s->activeInHierarchy(), s->transform.position().x, s->transform.position().y, s->transform.localScale.x, s->transform.localScale.y, s->transform.localScale.z, r->sprite.c_str(), r->sortingLayer, r->sortingOrder, r->DrawSize().x, r->DrawSize().y, r->color.a, (void*)s->transform.parent());
}
