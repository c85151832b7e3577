#pragma once

// Inside the backup classes (each has a Log member): logs a line with the source position of the statement.
#define QUORIFY_BACKUP_LOG(Level, Message) Log((Level), (Message), __FILE__, __LINE__)
