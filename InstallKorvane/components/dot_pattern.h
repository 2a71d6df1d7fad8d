#pragma once

// Placeholder until the dot field is written.
