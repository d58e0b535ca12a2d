#pragma once
// The objects kept for the whole run that a start-up scene creates: the catalogue, the sound
// catalogue and the daily reminders.
class SelectTeam;

// Creates them all (a copy made while they exist removes itself at creation).
SelectTeam& CreateKeptObjects();
// Creates them only when they do not exist yet; returns the catalogue in use.
SelectTeam& EnsureKeptObjects();
