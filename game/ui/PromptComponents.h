#pragma once
// Registers the rate-us and policies prompts' component kinds with their editor fields.
void RegisterPromptComponents();
