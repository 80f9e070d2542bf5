#pragma once
// The documents library: template language, template store, Word export, nominations.
